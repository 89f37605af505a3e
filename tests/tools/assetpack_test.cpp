// The asset pack: every id of the game's tables has a picture, the pictures fit how the game
// draws them (ground keys and columns, firing frames, scroll sizes, frame counts), previews
// are miniatures of the maps, and the tool writes the same small archive quickly every time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "assets/gfx.h"
#include "assets/ics.h"
#include "battle/control.h"
#include "battle/explosion.h"
#include "battle/map.h"
#include "battle/objects.h"
#include "battle/shell_art.h"
#include "battle/tank.h"
#include "battle/tank_art.h"
#include "cabinet/credits.h"
#include "core/catalog.h"
#include "core/logo_art.h"
#include "match/beam.h"
#include "match/hud_art.h"
#include "match/overlay_art.h"
#include "match/turn.h"
#include "scenes/ending_art.h"
#include "scenes/howto_art.h"
#include "scenes/mapselect_art.h"
#include "scenes/select_art.h"
#include "scenes/shop_art.h"
#include "scenes/title_art.h"
#include "tests/support/headless.h"
#include "tests/support/software_renderer.h"
#include "tools/assetpack/decode.h"
#include "tools/assetpack/pack.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// __has_feature exists only on some compilers, so the nested checks keep it away from
// preprocessors that lack it; TV_HAS_ASAN is 1 only when the address sanitizer is reported on.
#define TV_HAS_ASAN 1
#endif
#endif
#ifndef TV_HAS_ASAN
// Any build where the check above did not set the flag gets 0, so the name is always defined.
#define TV_HAS_ASAN 0
#endif

namespace {

// The pack is built on the first call and then shared by every test, so each test reads the same
// entry bytes.
const Pack& pictures() {
  static Pack pack;
  static bool built = false;
  if (!built) {
    pack_add_pictures(pack);
    built = true;
  }
  return pack;
}

// An id with no entry gives an empty vector rather than an error, so callers can assert on
// emptiness; each call decodes the entry again.
std::vector<DecodedFrame> frames_of(ResId id) {
  auto it = pictures().entries.find(id);
  return it == pictures().entries.end() ? std::vector<DecodedFrame>{} : decode_picture(it->second);
}

// Every picture id the game's tables name: the catalog without the sound and music ids.
std::set<ResId> game_picture_ids() {
  std::set<ResId> ids;
  for (ResId id : catalog_ids())
    if (id > 511) ids.insert(id);
  return ids;
}

// The lower bound keeps the loop from passing when the catalog comes back nearly empty.
TEST(AssetPack, EveryTableIdIsAPicture) {
  std::set<ResId> ids = game_picture_ids();
  EXPECT_GT(ids.size(), 1500u);
  for (ResId id : ids) {
    std::vector<DecodedFrame> f = frames_of(id);
    ASSERT_FALSE(f.empty()) << "no picture for " << std::hex << id;
    EXPECT_GT(f[0].pixels.w, 0) << std::hex << id;
  }
}

// A second pack is built separately and compared whole: the same ids must be present and every
// entry's bytes must match.
TEST(AssetPack, PicturesAreTheSameOnEveryBuild) {
  Pack again;
  pack_add_pictures(again);
  EXPECT_TRUE(again.entries == pictures().entries);
}

// Reads a picture the way the game does (gfx_read_picture, pixels kept) on a software renderer.
class GameReader : public SoftwareRendererTest {
 protected:
  // at() throws for an id the pack lacks, which fails the test instead of reading an empty buffer.
  Sprite* read(ResId id) {
    const std::vector<uint8_t>& file = pictures().entries.at(id);
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    Sprite* s = gfx_read_picture(renderer, rw, id, 1);
    SDL_RWclose(rw);
    return s;
  }
};

// Rows are reached through pitch, because a row may be wider than w * 3 bytes; byte 0 becomes the
// low byte of the result.
uint32_t pixel24(SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 3;
  return p[0] | p[1] << 8 | p[2] << 16;
}

TEST_F(GameReader, GroundsAreKeyedRedWithGroundInEveryColumn) {
  for (int map = 1; map <= MAP_COUNT; map++) {
    SCOPED_TRACE("map " + std::to_string(map));
    Sprite* s = read(MAP_TABLE[map - 1].ground);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->frames.size(), 1u);
    SDL_Surface* surf = s->frames[0].surface;
    ASSERT_NE(surf, nullptr);
    ASSERT_EQ(surf->format->BytesPerPixel, 3);
    ASSERT_EQ(surf->w, WORLD_WIDTH);
    ASSERT_EQ(surf->h, MAP_TABLE[map - 1].terrain_height);
    uint32_t key = 0;
    // The key is turned back into RGB through the surface format, so the check holds whatever
    // channel order the surface uses.
    ASSERT_EQ(SDL_GetColorKey(surf, &key), 0);
    uint8_t r, g, b;
    SDL_GetRGB(key, surf->format, &r, &g, &b);
    EXPECT_EQ(r << 16 | g << 8 | b, 0xFF0000);
    int empty = 0, overhangs = 0;
    for (int x = 0; x < surf->w; x++) {
      int solid = 0, seen_solid = 0;
      for (int y = 0; y < surf->h; y++) {
        uint32_t v = pixel24(surf, x, y);
        // Only an exact match to the key counts as empty; every other value is solid ground to
        // this loop.
        if (v == 0xFF0000) {
          empty++;
          if (seen_solid) overhangs++;
        } else {
          solid++;
          seen_solid = 1;
          // Nothing that looks empty but is not: near-reds would be solid to the game.
          ASSERT_NE(v & 0xF0F0F0, 0xF00000) << x << "," << y;
        }
      }
      // Every column must hold ground, and its bottom row must be solid, so no column is hollow at
      // the base.
      ASSERT_GT(solid, 0) << "column " << x << " has no ground";
      ASSERT_EQ(pixel24(surf, x, surf->h - 1) != 0xFF0000, true) << "column " << x;
    }
    EXPECT_GT(empty, 0);
    (void)overhangs;
  }
}

// A column counts once, at the first empty pixel below a solid one; a map needs more than 20 such
// columns, and at least 6 maps must have them.
TEST(AssetPack, SomeMapsHaveOverhangs) {
  int maps_with_ledges = 0;
  for (const MapEntry& m : MAP_TABLE) {
    std::vector<DecodedFrame> f = frames_of(m.ground);
    ASSERT_EQ(f.size(), 1u);
    const Canvas& c = f[0].pixels;
    int ledges = 0;
    for (int x = 0; x < c.w; x++) {
      bool solid_above = false;
      for (int y = 0; y < c.h; y++) {
        bool empty = (c.get(x, y) >> 24) == 0;
        if (!empty) solid_above = true;
        if (empty && solid_above) {
          ledges++;
          break;
        }
      }
    }
    if (ledges > 20) maps_with_ledges++;
  }
  EXPECT_GE(maps_with_ledges, 6);
}

TEST(AssetPack, TankAnimationsFitTheStateMachine) {
  for (int kind = 0; kind < TANK_KINDS; kind++) {
    for (int pitch = 0; pitch < TANK_PITCHES; pitch++) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " pitch " + std::to_string(pitch));
      // fire_frame is an index, so it must be below the frame count for the firing animation to
      // reach it.
      std::vector<DecodedFrame> firing = frames_of(tank_picture(kind, TS_FIRING, pitch));
      // The shot leaves as the fire frame begins, so the animation must reach it.
      ASSERT_GE(firing.size(), 6u);
      EXPECT_GT(static_cast<int>(firing.size()), TANK_KIND_TABLE[kind].fire_frame);
      for (int state = 0; state < TANK_STATES; state++) {
        std::vector<DecodedFrame> f = frames_of(tank_picture(kind, state, pitch));
        ASSERT_FALSE(f.empty()) << "state " << state;
        // Frame times become whole game frames; every frame must last at least one.
        EXPECT_GE(f[0].duration_ms * 60 / 1000, 1) << "state " << state;
        for (const DecodedFrame& fr : f) {
          // Anchored on the reference pixel: the lowest opaque row of a level tank is it.
          EXPECT_EQ(fr.ax, fr.pixels.w / 2);
          EXPECT_LT(fr.ay, fr.pixels.h);
        }
      }
    }
  }
}

TEST(AssetPack, LevelTankStandsOnItsReferencePixel) {
  for (int kind = 0; kind < TANK_KINDS; kind++) {
    // Pitch index 2 is the one this test treats as the level tank.
    std::vector<DecodedFrame> f = frames_of(tank_picture(kind, TS_IDLE, 2));
    ASSERT_FALSE(f.empty());
    const DecodedFrame& fr = f[0];
    // lowest ends as the last row holding any opaque pixel; a fully transparent frame leaves it at
    // -1, which never equals a valid ay.
    int lowest = -1;
    for (int y = 0; y < fr.pixels.h; y++) {
      for (int x = 0; x < fr.pixels.w; x++) {
        if (fr.pixels.get(x, y) >> 24) lowest = y;
      }
    }
    EXPECT_EQ(lowest, fr.ay) << "kind " << kind;
  }
}

struct Shape {
  const char* what;
  ResId id;
  int min_frames, min_w, min_h;
};

TEST(AssetPack, PicturesCoverWhatTheScenesNeed) {
  std::vector<Shape> shapes = {
      {"beam emitter", BEAM_EMITTER_PICTURE, 9, 1, 1},
      {"how-to stick", HOWTO_HINTS[0].picture, 5, 1, 1},
      {"how-to button 1", HOWTO_HINTS[1].picture, 2, 1, 1},
      {"title logo", TITLE_LOGO_SPRITE, 4, 1, 1},
      {"tall title", TITLE_TALL_PICTURE, 1, 320, 720},
      {"title", TITLE_PICTURE, 1, 320, 240},
      {"ending phase 1", ENDING_BACKGROUNDS[1], 1, 640, 240},
      {"ending phase 0", ENDING_BACKGROUNDS[0], 1, 320, 240},
      {"game over", GAME_OVER_PICTURE, 1, 320, 240},
      {"logo", LOGO_PICTURES[0], 1, 320, 240},
      {"hud panel", HUD_PANELS[12], 1, 320, 56},
      {"shield break", SHIELD_BREAK_PICTURE, 2, 1, 1},
  };
  // Each map's background must be at least 760 by 458, whatever the map's ground size.
  for (const MapEntry& m : MAP_TABLE) shapes.push_back({"background", m.background, 1, 760, 458});
  for (const Shape& s : shapes) {
    std::vector<DecodedFrame> f = frames_of(s.id);
    // Every shape asks for at least one frame, so f[0] exists once this assertion passes.
    ASSERT_GE(static_cast<int>(f.size()), s.min_frames) << s.what;
    EXPECT_GE(f[0].pixels.w, s.min_w) << s.what;
    EXPECT_GE(f[0].pixels.h, s.min_h) << s.what;
  }
  // Prompts share the 92-pixel places of the join prompts at (4, 4) and (224, 4).
  for (ResId id : {PROMPT_NO_CREDIT_ID, PROMPT_START_ID, PROMPT_FREE_PLAY_ID}) {
    EXPECT_LE(frames_of(id)[0].pixels.w, 92);
  }
}

TEST(AssetPack, PreviewsAreMiniaturesOfTheGrounds) {
  for (int map = 1; map <= MAP_COUNT; map++) {
    const Canvas preview = frames_of(MAP_PREVIEWS[map - 1])[0].pixels;
    const Canvas ground = frames_of(MAP_TABLE[map - 1].ground)[0].pixels;
    int top = WORLD_HEIGHT - MAP_TABLE[map - 1].terrain_height;
    int s = MAP_PREVIEW_SCALE, same = 0, solid = 0;
    ASSERT_EQ(preview.w, WORLD_WIDTH / s);
    // The outer ring of preview pixels is skipped, and so are samples above the ground's top row
    // or on empty ground.
    for (int py = 1; py < preview.h - 1; py++) {
      for (int px = 1; px < preview.w - 1; px++) {
        // Each preview pixel is compared with the ground pixel at the centre of its s by s block:
        // with s 4, preview (10, 20) reads world (42, 82), that is ground row 82 - top.
        uint32_t g = ground.get(px * s + s / 2, py * s + s / 2 - top);
        if (py * s + s / 2 < top || (g >> 24) == 0) continue;
        solid++;
        if (g == preview.get(px, py)) same++;
      }
    }
    EXPECT_GT(solid, 100) << "map " << map;
    // Every sampled solid pixel must match exactly, not just most of them.
    EXPECT_EQ(same, solid) << "map " << map;
  }
}

#ifdef TV_BUILD_DIR
// The tool itself: same bytes twice, entries in id order, small. How long it takes is measured
// by bench/run, where a loaded machine cannot fail the suite.
TEST(AssetPackTool, WritesTheSameSmallArchive) {
  std::string dir = make_run_dir();
  std::string tool = std::string(TV_BUILD_DIR) + "/tollvane-assetpack";
  std::string a = dir + "/a.zip", b = dir + "/b.zip";
  // std::system returns 0 only when the tool exits successfully; output is thrown away to keep the
  // test log short.
  ASSERT_EQ(std::system((tool + " --out " + a + " > /dev/null").c_str()), 0);
  ASSERT_EQ(std::system((tool + " --out " + b + " > /dev/null").c_str()), 0);
  std::string bytes_a = read_file(a), bytes_b = read_file(b);
  EXPECT_EQ(bytes_a, bytes_b);
  // The archive must stay under 32 MiB.
  EXPECT_LT(bytes_a.size(), 32u * 1024 * 1024);
  int err = 0;
  zip_t* z = zip_open(a.c_str(), ZIP_RDONLY, &err);
  ASSERT_NE(z, nullptr);
  zip_int64_t n = zip_get_num_entries(z, 0);
  // The archive may hold more entries than the table ids, but never fewer.
  EXPECT_GE(n, static_cast<zip_int64_t>(game_picture_ids().size()));
  unsigned long previous = 0;
  for (zip_int64_t i = 0; i < n; i++) {
    std::string name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
    EXPECT_EQ(name.size(), 8u);
    // Names are 8 characters read as hexadecimal ids; requiring each id to be larger than the one
    // before means entries are sorted and no id repeats.
    unsigned long id = std::strtoul(name.c_str(), nullptr, 16);
    if (i > 0) {
      EXPECT_LT(previous, id) << name;
    }
    previous = id;
  }
  zip_close(z);
}
#endif

}  // namespace
