// The battle map: the pixel query with all its empty cases, erasing runs, and drawing the
// ground and background windows through the camera, read back from a software renderer.
#include <gtest/gtest.h>

#include "tests/support/battle_fixture.h"

namespace {

using battle_test::BattleWorld;
using battle_test::GROUND_COLOUR;
using battle_test::register_picture;
using battle_test::TEST_BACKGROUND;

// Adds two screen helpers to BattleWorld so the tests can check what the drawing calls left in the
// renderer's target.
class MapTest : public BattleWorld {
 protected:
  // Reads one pixel as ARGB8888 (pitch 4 for a one-pixel row) and masks off alpha, so each check
  // compares RGB only; a failed read is reported and yields 0, which looks like cleared screen.
  uint32_t screen_pixel(int x, int y) {
    uint32_t p = 0;
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
    return p & 0xFFFFFF;
  }
  // Paints the target opaque black, so any pixel a draw call leaves alone reads back as 0.
  void clear_screen() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
};

TEST_F(MapTest, ProbeIsEmptyOutsideThePicture) {
  flat_ground(500, 162);  // the whole picture is ground below row 500
  int h = terrain_height();
  struct Case {
    int x, row;
  };
  // Each case is one step past an edge of the 1200-wide picture (column -1, column 1200, row -1,
  // row h) or far past it, including a near-minimum int column that must not wrap into range.
  const Case outside[] = {{-1, 10}, {1200, 10}, {5, -1}, {5, h}, {-2147483647, 0}, {600, 100000}};
  for (const Case& c : outside) EXPECT_EQ(terrain_probe(c.x, c.row), TERRAIN_EMPTY) << c.x;
  EXPECT_EQ(terrain_probe(0, h - 1), static_cast<int32_t>(GROUND_COLOUR));
  EXPECT_EQ(terrain_probe(1199, h - 1), static_cast<int32_t>(GROUND_COLOUR));
  // The sky above the picture holds no ground, whatever the picture's first row holds.
  flat_ground(0, 162);
  // terrain_top is 720 minus the picture height: 720 - 162 = 558, so picture row 0 sits on screen
  // row 558.
  EXPECT_EQ(terrain_top(), 558);
  EXPECT_TRUE(terrain_solid_at(600, 558));
  EXPECT_FALSE(terrain_solid_at(600, 557));
}

TEST_F(MapTest, WithoutAPictureEverythingIsEmptyAndErasingIsHarmless) {
  // With a null picture every query must answer empty, and erase, refresh and draw must simply
  // return; the test passes if none of them crash.
  terrain_attach(0, nullptr, 200, 0);
  EXPECT_EQ(terrain_probe(600, 10), TERRAIN_EMPTY);
  EXPECT_FALSE(terrain_solid_at(600, 719));
  terrain_clear_run(0, 0, 1200);
  terrain_refresh();
  terrain_draw();
}

TEST_F(MapTest, MapNumbersOutsideTheTableAreRefused) {
  // Numbers 0 and 13 lie on either side of the accepted range and return 0 without loading
  // anything.
  EXPECT_EQ(terrain_load_map(0), 0);
  EXPECT_EQ(terrain_load_map(13), 0);
  // No archive is open here: the map loads with no ground, every pixel empty.
  ASSERT_EQ(terrain_load_map(2), 1);
  EXPECT_EQ(terrain_height(), 162);
  EXPECT_EQ(terrain_top(), 558);
  EXPECT_FALSE(terrain_solid_at(600, 700));
}

TEST_F(MapTest, OnlyPureRedIsEmpty) {
  // Each colour is one step off the key 0xFF0000 in one channel, or black or white; all of them
  // must count as ground.
  const uint32_t colours[] = {0xFE0000, 0x000000, 0xFF0001, 0xFF0100, 0xFFFFFF};
  for (uint32_t colour : colours) {
    make_ground(
        100, [](int x) { return x < 600 ? 650 : 800; }, colour);
    // Row 99 is the picture's last row, i.e. screen row 719, so both probes look at the bottom
    // line.
    EXPECT_EQ(terrain_probe(10, 99), static_cast<int32_t>(colour)) << std::hex << colour;
    EXPECT_TRUE(terrain_solid_at(10, 719));
    EXPECT_EQ(terrain_probe(700, 99), TERRAIN_EMPTY);
  }
}

TEST_F(MapTest, ClearRunErasesPixelsToTheRight) {
  flat_ground(400);
  // Turns screen row 700 into a picture row, since terrain_clear_run takes picture rows.
  int row = 700 - terrain_top();
  // Clears columns 100 to 104: the run starts at x and covers that many pixels to the right.
  terrain_clear_run(100, row, 5);
  for (int x = 98; x < 108; x++) {
    EXPECT_EQ(terrain_solid_at(x, 700), x < 100 || x >= 105) << x;
  }
  // 1195 + 50 reaches past column 1199; only columns 1195 to 1199 are erased and 1194 is kept.
  terrain_clear_run(1195, row, 50);  // clipped at the picture's edge
  EXPECT_FALSE(terrain_solid_at(1199, 700));
  EXPECT_TRUE(terrain_solid_at(1194, 700));
  terrain_refresh();
}

TEST_F(MapTest, SinkingLowersTheWholeGround) {
  flat_ground(600, 300);
  // Sinking by 8 drops the height from 300 to 292 and moves terrain_top from 420 to 428, so the
  // surface moves from row 600 to row 608.
  terrain_sink(8);
  EXPECT_EQ(terrain_height(), 292);
  EXPECT_EQ(terrain_top(), 428);
  EXPECT_FALSE(terrain_solid_at(600, 605));
  EXPECT_TRUE(terrain_solid_at(600, 608));
}

// Each picture row has its own colour, so the screen shows which row landed where.
uint32_t row_colour(int row) {
  // Green holds row + 1 and blue is 0x10, so no row reads as 0 (black), red stays free for a
  // column marker, and no row can equal the key 0xFF0000; row 161 gives 0x00A210.
  return 0x000100u * static_cast<uint32_t>(row + 1) | 0x10;
}

TEST_F(MapTest, GroundWindowFollowsTheCamera) {
  IcsImage image;
  image.depth = 24;
  image.has_key = 1;
  image.key = 0xFF0000;
  IcsFrame f;
  f.width = 1200;
  f.height = 162;  // map 2's height: terrain_top 558
  for (int row = 0; row < 162; row++) {
    // Column 500 also gets 0x800000 in red, so the test can see where that column lands on screen.
    for (int x = 0; x < 1200; x++) f.pixels.push_back(row_colour(row) | (x == 500 ? 0x800000 : 0));
  }
  image.frames.push_back(f);
  Sprite* ground = register_picture(0xFC7E0010, image, 1);
  ASSERT_NE(ground, nullptr);
  // Height 162 gives terrain_top 558, as for map 2.
  terrain_attach(0xFC7E0010, ground, 162, 0);

  struct Case {
    int camera_y;
    int first_screen_row;  // -1: nothing drawn
  };
  // Picture row = camera_y - 558 + screen row: camera 524 puts row 0 at screen row 34, 500 at 58
  // and 363 at 195, the last visible row; with 362 it would fall at 196, off the 196-row view, so
  // nothing is drawn.
  const Case cases[] = {{524, 34}, {0, -1}, {362, -1}, {363, 195}, {500, 58}};
  for (const Case& c : cases) {
    clear_screen();
    camera_set_x(400);
    camera_set_y(c.camera_y);
    terrain_draw();
    for (int sy = 0; sy < 196; sy++) {
      uint32_t want = 0;
      // Rows above the picture's first row must stay black, and every row from there down must
      // show the picture row the formula picks.
      if (c.first_screen_row >= 0 && sy >= c.first_screen_row) {
        want = row_colour(c.camera_y - 558 + sy);
      }
      ASSERT_EQ(screen_pixel(10, sy), want) << "camera_y " << c.camera_y << " row " << sy;
    }
    // Screen row 196 is just below the 196-row view and must stay untouched.
    EXPECT_EQ(screen_pixel(10, 196), 0u);
    // Picture column 500 lands on screen column 100.
    if (c.first_screen_row >= 0) {
      // Camera x 400 shifts the picture 400 left, so column 500 lands on screen column 100 and
      // column 10 shows picture column 410.
      EXPECT_EQ(screen_pixel(100, 195) & 0x800000, 0x800000u);
    }
  }
}

TEST_F(MapTest, ViewInsideTheGroundFillsTheWholeView) {
  IcsImage image;
  image.depth = 24;
  IcsFrame f;
  f.width = 1200;
  f.height = 318;
  for (int row = 0; row < 318; row++) {
    for (int x = 0; x < 1200; x++) f.pixels.push_back(row_colour(row));
  }
  image.frames.push_back(f);
  Sprite* ground = register_picture(0xFC7E0011, image, 1);
  ASSERT_NE(ground, nullptr);
  // 720 - 318 = 402, so camera y 450 starts the view 48 rows into the picture.
  terrain_attach(0xFC7E0011, ground, 318, 0);  // terrain_top 402
  clear_screen();
  camera_set_x(0);
  camera_set_y(450);
  terrain_draw();
  EXPECT_EQ(screen_pixel(5, 0), row_colour(48));
  // 48 + 195 = 243 is still inside the 318 rows, so the ground covers the whole view with no sky
  // above it.
  EXPECT_EQ(screen_pixel(5, 195), row_colour(48 + 195));
  EXPECT_EQ(screen_pixel(5, 196), 0u);
}

TEST_F(MapTest, BackgroundScrollsAtHalfTheCameraSpeed) {
  IcsImage image;
  image.depth = 24;
  IcsFrame f;
  f.width = 800;
  f.height = 460;
  for (int y = 0; y < 460; y++) {
    // Each pixel stores its column in green and blue bits and its row in the low byte, so a
    // read-back pixel gives its picture position.
    for (int x = 0; x < 800; x++) f.pixels.push_back((static_cast<uint32_t>(x) << 8) | (y & 0xFF));
  }
  image.frames.push_back(f);
  ASSERT_NE(register_picture(TEST_BACKGROUND, image, 0), nullptr);
  flat_ground(600);
  camera_set_x(301);
  camera_set_y(201);
  clear_screen();
  terrain_draw_background();
  // Camera (301, 201) scrolls the background to (150, 100).
  EXPECT_EQ(screen_pixel(0, 0), (150u << 8) | 100u);
  // The offset is the camera position halved and rounded down, 301 / 2 = 150 and 201 / 2 = 100;
  // screen (7, 9) therefore shows picture (157, 109).
  EXPECT_EQ(screen_pixel(7, 9), (157u << 8) | 109u);
  // The background window has the same 196-row height as the ground window.
  EXPECT_EQ(screen_pixel(0, 196), 0u);
}

}  // namespace
