// The battle HUD on a software renderer: bar lengths, the low hit-point bar, the launch marker,
// the angle gauge's lines, weapon and item icons, the wind bar, the delay digits, the player
// marker and the look-mode arrows.
#include "match/hud.h"

#include <gtest/gtest.h>

#include "match/hud_art.h"
#include "tests/support/match_fixture.h"

namespace {

using match_test::MatchWorld;

// Each bar image gets its own flat colour, so count_in_row can tell the bars apart along a row.
constexpr uint32_t HP = 0x00FF00, HP_LOW = 0xFF0000, POWER = 0x0000FF, MOVE = 0xFFFF00;
constexpr uint32_t WIND = 0x00FFFF, MARK = 0xFF00FF;

class HudTest : public MatchWorld {
 protected:
  // The HUD art is replaced with solid rectangles of fixed sizes, so bar lengths can be counted in
  // pixels. The single tank belongs to slot 0, which is made current and waiting.
  void SetUp() override {
    MatchWorld::SetUp();
    flat_ground(600);
    t = place(0, 0, 300, 1);
    turn_set_current_slot(0);
    player_record(0)->state = PS_WAITING;
    solid(HUD_HP_BAR, 140, 5, HP);
    solid(HUD_HP_BAR_LOW, 140, 5, HP_LOW);
    solid(HUD_POWER_BAR, 140, 5, POWER);
    solid(HUD_MOVE_BAR, 140, 5, MOVE);
    solid(HUD_WIND_BAR, 23, 5, WIND);
    solid(HUD_LAUNCH_MARKER, 9, 4, MARK);
  }
  // Runs one frame of the slot 0 HUD; the pixel helpers then read that frame.
  void draw() {
    frame([] { turn_hud_step(0); });
  }
  TankRecord* t = nullptr;
};

// The hit-point, power and move bars sit on rows 213, 222 and 231 and span x 140 to 279. A power
// of 130 already counts as full.
TEST_F(HudTest, FullBarsAre140PixelsLong) {
  t->hp = t->hp_max;
  t->power = 130;
  t->move_left = t->move_per_turn;
  draw();
  EXPECT_EQ(count_in_row(213, 0, 320, HP), 140);
  EXPECT_EQ(count_in_row(222, 0, 320, POWER), 140);
  EXPECT_EQ(count_in_row(231, 0, 320, MOVE), 140);
  EXPECT_EQ(pixel(140, 213), HP);
  EXPECT_EQ(pixel(279, 231), MOVE);
}

// Power is clipped to the 140-pixel image, so x 280 stays black.
TEST_F(HudTest, PowerPastItsTopStillFillsOnly140Pixels) {
  t->power = 131;  // charging stops one past 130
  draw();
  EXPECT_EQ(count_in_row(222, 0, 320, POWER), 140);
  EXPECT_EQ(pixel(280, 222), 0u);
}

// Lengths are value / max * 140 truncated. Hit points: 600 gives 70, 1 gives 0.1 and so 0, 1199
// gives 139.9 and so 139. Power: 1 of 130 gives 1.08 and so 1, 129 gives 138.9 and so 138. Move:
// 159 of 160 gives 139.1 and so 139.
TEST_F(HudTest, BarLengthsTruncate) {
  struct Case {
    int hp, power, move_left, hp_px, power_px, move_px;
  };
  // hp_max 1200, move points 160 for kind 0.
  const Case cases[] = {
      {600, 65, 80, 70, 70, 70}, {1, 1, 1, 0, 1, 0}, {1199, 129, 159, 139, 138, 139}};
  for (const Case& c : cases) {
    t->hp = c.hp;
    t->power = c.power;
    t->move_left = c.move_left;
    draw();
    // Both colours are summed because low hit points switch the bar to HP_LOW.
    EXPECT_EQ(count_in_row(213, 0, 320, HP) + count_in_row(213, 0, 320, HP_LOW), c.hp_px);
    EXPECT_EQ(count_in_row(222, 0, 320, POWER), c.power_px);
    EXPECT_EQ(count_in_row(231, 0, 320, MOVE), c.move_px);
  }
}

TEST_F(HudTest, TheLowHitPointBarAt30PercentOrLess) {
  struct Case {
    int hp;
    uint32_t colour;
  };
  for (const Case& c : {Case{360, HP_LOW}, Case{372, HP}, Case{359, HP_LOW}}) {
    // 360 and 359 are at or below 30 percent of 1200 and use the low bar; 372 does not.
    t->hp = c.hp;  // of 1200: 360 is 30 %, 372 is 31 %
    draw();
    EXPECT_EQ(pixel(140, 213), c.colour) << c.hp;
  }
}

// For launch power 65 the marker starts at x 206 on row 218, the row between the hit-point and
// power bars. x 205 stays black, and hud_launch_marker_x reports the same 206.
TEST_F(HudTest, TheLastLaunchMarkerForPower65SitsAtX206) {
  t->launch_power = 65;
  draw();
  EXPECT_EQ(pixel(206, 218), MARK);
  EXPECT_EQ(pixel(205, 218), 0u);
  EXPECT_EQ(hud_launch_marker_x(t), 206);
}

// Negative wind grows left and ends at 281, positive grows right from 283, and x 282 is never lit.
// Full strength 300 fills all 23 pixels, -30 fills 2, 60 fills 4, and zero fills none.
TEST_F(HudTest, TheWindBarGrowsFromTheMiddle) {
  struct Case {
    int wind, first, last;
  };
  const Case cases[] = {{-300, 259, 281}, {300, 283, 305}, {-30, 280, 281}, {60, 283, 286}};
  for (const Case& c : cases) {
    weather_set_wind(c.wind, c.wind / 10.0);
    draw();
    EXPECT_EQ(count_in_row(192, 0, 320, WIND), c.last - c.first + 1) << c.wind;
    EXPECT_EQ(pixel(c.first, 192), WIND) << c.wind;
    EXPECT_EQ(pixel(c.last, 192), WIND) << c.wind;
  }
  weather_set_wind(0, 0.0);
  draw();
  EXPECT_EQ(count_in_row(192, 0, 320, WIND), 0);
}

// Each of the four weapon icons gets its own colour. Selecting weapon 1 shows icon 0 at (86, 197)
// and icon 3 at (78, 217), while weapon 0 shows icons 1 and 2 there. Items 4 and 10, held in item
// places 1 and 3, land at x 130 and 174.
TEST_F(HudTest, WeaponIconsFollowTheSelectedWeaponAndItemsTheirPlaces) {
  for (int i = 0; i < 4; i++) solid(t->weapon_icons[i], 6, 6, 0x100000u * (i + 1) + 0x10);
  solid(HUD_ITEM_ICONS[4], 14, 14, 0x123456);
  solid(HUD_ITEM_ICONS[10], 14, 14, 0x654321);
  solid(HUD_PASS_BUTTON, 27, 11, 0xABCDEF);
  t->items[1] = 4;
  t->items[3] = 10;
  t->weapon = 1;
  draw();
  EXPECT_EQ(pixel(86, 197), 0x100010u);  // icon 0
  EXPECT_EQ(pixel(78, 217), 0x400010u);  // icon 3
  EXPECT_EQ(pixel(130, 193), 0x123456u);
  EXPECT_EQ(pixel(174, 193), 0x654321u);
  EXPECT_EQ(pixel(108, 193), 0u);
  EXPECT_EQ(pixel(198, 197), 0xABCDEFu);
  t->weapon = 0;
  draw();
  EXPECT_EQ(pixel(86, 197), 0x200010u);  // icon 1
  EXPECT_EQ(pixel(78, 217), 0x300010u);  // icon 2
}

// The gauge centre is (40, 215) and lines run 20 pixels out. At 30 degrees: 20 cos 30 = 17.3 gives
// x 57, and 9.99 truncates so y is 205 or 206. Both 30-degree cases therefore allow one pixel.
TEST_F(HudTest, GaugeLinesEndTwentyPixelsOutWithTruncatedProducts) {
  struct Case {
    int angle, x, y;
  };
  // cos 45 x 20 = 14.14 and sin 30 x 20 = 10 (9.99..., truncated); y points down.
  const Case cases[] = {{0, 60, 215},  {90, 40, 195},  {45, 54, 201},
                        {30, 57, 205}, {180, 20, 215}, {-30, 57, 225}};
  for (const Case& c : cases) {
    int x = 0, y = 0;
    hud_gauge_end(c.angle, &x, &y);
    EXPECT_EQ(x, c.x) << c.angle;
    EXPECT_NEAR(y, c.y, c.angle == 30 || c.angle == -30 ? 1 : 0) << c.angle;
  }
  // With the arc set to 0 to 90 and the barrel at 45, the frame draws all three gauge lines. The
  // probes are chosen to fall on the barrel line, the 90-degree limit and the ground line left of
  // centre.
  t->slope_deg = 0;
  t->angle_min = 0;
  t->angle_max = 90;
  t->barrel_angle = 45;
  draw();
  EXPECT_EQ(pixel(50, 205), HUD_BARREL_LINE);  // on the way to (54, 201)
  EXPECT_EQ(pixel(40, 200), HUD_ARC_LINE);     // the upper arc limit
  EXPECT_EQ(pixel(25, 215), HUD_GROUND_LINE);  // the ground line's far half
}

// Delay digits occupy x 266, 274, 282 and 290 on row 200. A null first digit leaves 266 blank, so
// 660 fills the last three places. A last_delay of 0 draws none at all.
TEST_F(HudTest, DelayDigitsShowAfterATurnAndTheMarkerAlways) {
  solid(DELAY_DIGITS[6], 8, 10, 0x600000);
  solid(DELAY_DIGITS[0], 8, 10, 0x000060);
  solid(HUD_PLAYER_MARKERS[0], 24, 24, 0x606060);
  t->delay_digits[0] = 0;
  t->delay_digits[1] = DELAY_DIGITS[6];
  t->delay_digits[2] = DELAY_DIGITS[6];
  t->delay_digits[3] = DELAY_DIGITS[0];
  t->last_delay = 0;
  draw();
  EXPECT_EQ(pixel(274, 200), 0u);
  t->last_delay = 660;
  player_record(0)->join_time = 0;
  turn_reset_cycle();
  turn_end();
  turn_try_start();  // chooses the marker of slot 0
  // Set again after the turn calls, so the frame draws 660 whatever those calls left in the field.
  t->last_delay = 660;
  draw();
  EXPECT_EQ(pixel(266, 200), 0u);
  EXPECT_EQ(pixel(274, 200), 0x600000u);
  EXPECT_EQ(pixel(282, 200), 0x600000u);
  EXPECT_EQ(pixel(290, 200), 0x000060u);
  EXPECT_EQ(pixel(290, 213), 0x606060u);
}

// Each frame finds the arrow's top row among 22 to 26 at x 150, which gives its current pulse
// offset.
TEST_F(HudTest, LookModeArrowsPulseInFiveStepsOfFourFrames) {
  solid(HUD_LOOK_ARROWS[0], 12, 12, 0x800000);
  player_record(0)->state = PS_LOOKING;
  std::vector<int> offsets;
  for (int f = 0; f < 24; f++) {
    draw();
    int offset = -1;
    for (int o = 0; o <= 4; o++) {
      if (pixel(150, 22 + o) == 0x800000u && (o == 0 || pixel(150, 21 + o) != 0x800000u))
        offset = o;
    }
    offsets.push_back(offset);
  }
  // Counter 1..3 keep the offset; on the fourth frame it steps; 4 wraps to 0.
  const int expected[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 0, 0, 0, 0, 1};
  for (int f = 0; f < 24; f++) EXPECT_EQ(offsets[f], expected[f]) << f;
}

// An out-of-range kind such as 99 falls back to panel 0 instead of indexing past HUD_PANELS.
TEST_F(HudTest, PanelFollowsTheTankKind) {
  t->kind = 7;
  hud_set_panel(t);
  EXPECT_EQ(hud_panel(), HUD_PANELS[7]);
  t->kind = 99;  // a broken record shows the first panel
  hud_set_panel(t);
  EXPECT_EQ(hud_panel(), HUD_PANELS[0]);
}

}  // namespace
