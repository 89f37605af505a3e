// End to end: the cabinet is switched on and left alone for one whole attract cycle (logo,
// title, demonstration, start screen, how-to-play, logo again); then a player walks up, drops a
// coin during the second logo, starts, picks a tank, leaves the shop and is in the first battle
// when the operator presses Escape. Every scene is checked on the trace and on a shot, and the
// bookkeeping of that one game on EEPROM.bin.
#include <gtest/gtest.h>

#include "tests/scenarios/e2e_journey.h"

namespace {

using namespace e2e;

// Where the untouched cycle puts each scene (the attract cycle scenarios pin the lengths).
constexpr int TITLE = 367;
constexpr int DEMO = 1450;
constexpr int START = 2649;
constexpr int HOWTO = 3136;
constexpr int LOGO_AGAIN = 7758;
constexpr int ESCAPE = 8100;

const char* const SCRIPT =
    "# nobody touches the cabinet: a shot in the middle of every attract scene\n"
    "100 shot logo.png\n"
    "1000 shot title.png\n"
    "2000 shot demo.png\n"
    "2900 shot start.png\n"
    "5000 shot howto.png\n"
    "7858 shot logo2.png\n"
    "# a coin during the second logo ends the cycle: the start scene asks for START\n"
    "7900 tap 5\n"
    "7930 shot credit.png\n"
    "# START spends the credit; BUTTON1 takes the tank under the cursor\n"
    "7950 tap 1\n"
    "7960 shot select.png\n"
    "7970 tap A\n"
    "# the shop wakes 23 frames after it opens; LEFT wraps onto the exit cell, BUTTON1 leaves\n"
    "8010 tap Left\n"
    "8014 tap A\n"
    "8090 shot battle.png\n"
    "# the operator closes the game with Escape\n"
    "8100 tap Escape\n";

const RunResult& journey() {
  static const RunResult run = run_headless(SCRIPT, {"--frames", "9000"});
  return run;
}

TEST(AttractJourney, TheCycleRunsEverySceneInOrderThenACoinLeadsIntoTheFirstBattle) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  // Escape during frame 8100 closes the window before that frame is presented.
  ASSERT_EQ(static_cast<int>(r.frames.size()), ESCAPE);
  EXPECT_EQ(r.frames.back()["frame"].as_int(), ESCAPE - 1);
  const std::vector<std::string> expected = {"logo", "title", "demo",   "start", "howto",
                                             "logo", "start", "select", "shop",  "battle"};
  EXPECT_EQ(scene_order(r), expected);
  const std::vector<Segment> s = segments(r);
  ASSERT_EQ(s.size(), expected.size());
  EXPECT_EQ(s[1].first, TITLE);
  EXPECT_EQ(s[2].first, DEMO);
  EXPECT_EQ(s[3].first, START);
  EXPECT_EQ(s[4].first, HOWTO);
  EXPECT_EQ(s[5].first, LOGO_AGAIN);
  // The coin sampled in frame 7900 counts after that frame's present.
  EXPECT_EQ(s[6].first, 7901);
  EXPECT_EQ(s[7].first, 7951);
  expect_nothing_missing(r);
}

// Only the title sings in the attract cycle; the game's scenes each start their own.
int music_of(const std::string& scene) {
  if (scene == "title") return MUSIC_TITLE;
  if (scene == "select") return MUSIC_SELECT;
  if (scene == "shop") return MUSIC_SHOP;
  if (scene == "battle") return 12;  // map 1's battle music
  return 0;
}

TEST(AttractJourney, MusicFollowsTheScenesAndTheDemonstrationsCarryABattle) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  for (const Json& f : r.frames) {
    const int frame = f["frame"].as_int();
    const std::string& scene = f["scene"].text;
    ASSERT_EQ(f["music"].as_int(), music_of(scene)) << frame;
    ASSERT_EQ(f.has("battle"), scene == "demo" || scene == "howto" || scene == "battle") << frame;
  }
  // The demonstration is the CPU against itself on a stage of its own; the lesson is on map 9
  // with slot 0 alone.
  const Json& demo = at(r, DEMO + 10);
  EXPECT_EQ(slot_of(demo, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(demo, 2)["active"].as_int(), 1);
  int demo_shots = 0;
  for (int f = DEMO; f < START; ++f)
    demo_shots += static_cast<int>(at(r, f)["battle"]["launches"].items.size());
  EXPECT_GT(demo_shots, 1) << "both sides fire in the demonstration";
  const Json& howto = at(r, HOWTO + 10);
  EXPECT_EQ(howto["map"].as_int(), 9);
  EXPECT_EQ(slot_of(howto, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(howto, 2)["active"].as_int(), 0);
  // After the demonstrations the real game starts clean: stage 1, the player and the CPU only,
  // with the 10000 points a new player brings to the shop.
  const Json& battle = at(r, first_of(r, "battle"));
  EXPECT_EQ(battle["stage"].as_int(), 1);
  EXPECT_EQ(battle["map"].as_int(), 1);
  EXPECT_EQ(slot_of(battle, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(battle, 1)["active"].as_int(), 0);
  EXPECT_EQ(slot_of(battle, 2)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(battle, 0)["score"].as_int(), 10000);
}

TEST(AttractJourney, CoinsAndCreditsOnTheTraceAndInTheStore) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  for (int f = 0; f <= 7900; ++f) ASSERT_EQ(at(r, f)["credits"].as_int(), 0) << f;
  EXPECT_TRUE(sfx_has(at(r, 7901), SOUND_COIN));
  EXPECT_EQ(at(r, 7901)["credits"].as_int(), 1);
  EXPECT_EQ(at(r, 7951)["credits"].as_int(), 0);  // START spent it
  EXPECT_TRUE(sfx_has(at(r, 7951), SOUND_JOIN));
  // Escape ran the exit handler, so the store on disk holds the game's bookkeeping.
  const std::vector<uint8_t> e = stored(r);
  ASSERT_EQ(e.size(), static_cast<size_t>(EEPROM_SIZE));
  EXPECT_EQ(std::memcmp(e.data(), SETTINGS_SIGNATURE, EE_SIGNATURE_SIZE), 0);
  EXPECT_EQ(counter(e, EE_COIN_COUNTER), 1);
  EXPECT_EQ(counter(e, EE_CREDITS_COUNTER), 1);
  EXPECT_EQ(counter(e, EE_SERVICE_CREDITS_COUNTER), 0);
  EXPECT_EQ(counter(e, EE_PLAY_COUNTER), 1);
  for (const SettingDefault& d : SETTINGS_DEFAULTS) EXPECT_EQ(e[d.offset], d.value) << d.offset;
}

TEST(AttractJourney, EverySceneShowsAPicture) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  const struct {
    const char* file;
    int frame;
    const char* scene;
  } shots[] = {{"logo.png", 100, "logo"},     {"title.png", 1000, "title"},
               {"demo.png", 2000, "demo"},    {"start.png", 2900, "start"},
               {"howto.png", 5000, "howto"},  {"logo2.png", 7858, "logo"},
               {"credit.png", 7930, "start"}, {"select.png", 7960, "select"},
               {"battle.png", 8090, "battle"}};
  std::vector<Picture> seen;
  for (const auto& s : shots) {
    SCOPED_TRACE(s.file);
    ASSERT_EQ(scene_at(r, s.frame), s.scene);
    expect_drawn(r, s.file);
    seen.push_back(shot(r, s.file));
  }
  // Each scene draws its own picture: no two of the attract scenes' shots are the same.
  for (size_t a = 0; a < 5; ++a)
    for (size_t b = a + 1; b < 5; ++b) EXPECT_NE(seen[a].px, seen[b].px) << a << " " << b;
  // The first logo comes round again: 100 frames into its scene it looks as it did the first time.
  EXPECT_EQ(seen[0].px, seen[5].px);
}

}  // namespace
