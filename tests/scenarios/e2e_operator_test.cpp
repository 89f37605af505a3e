// End to end: the operator opens the menus from the attract cycle, sets COINS PER CREDIT to 2
// and VICTORIES TO WIN to 2/3, saves and leaves; a player then needs two coins for a credit and
// a lost round no longer ends the game. The cabinet is switched off and on again with the same
// EEPROM.bin: the operator reads the bookkeeping of the first session, finds the settings kept,
// and a credit still takes two coins.
#include <gtest/gtest.h>

#include "tests/scenarios/e2e_journey.h"

namespace {

using namespace e2e;

// Player 1's BUTTON3 and BUTTON4 (D and F) held together during the logo.
constexpr const char* OPEN_MENUS = "5 down D\n5 down F\n7 up D\n7 up F\n";

// The first session. MAIN SETUP lists GAME LEVEL, COINS PER CREDIT, PLAY TIME, GAME SOUND,
// DEMO SOUND, FREE PLAY, VICTORIES TO WIN, CHEAT KEY, LANGUAGE, SET DEFAULTS, SAVE AND EXIT.
const std::string FIRST_SESSION =
    std::string("# the operator opens the menus and chooses 1. MAIN SETUP\n") + OPEN_MENUS +
    "20 tap A\n"
    "# COINS PER CREDIT: 1 -> 2\n"
    "30 tap Down\n34 tap Right\n"
    "# five rows down to VICTORIES TO WIN: 1/1 -> 2/3\n"
    "38 tap Down\n42 tap Down\n46 tap Down\n50 tap Down\n54 tap Down\n58 tap Right\n"
    "65 shot setup.png\n"
    "# four rows down to 11. SAVE AND EXIT, then 4. EXIT of the SETUP MENU\n"
    "70 tap Down\n74 tap Down\n78 tap Down\n82 tap Down\n86 tap A\n"
    "95 tap Up\n100 tap A\n"
    "# back in the logo a player drops one coin (half a credit), then a second\n"
    "150 tap 5\n170 shot half.png\n200 tap 5\n"
    "# START, the first tank, out of the shop\n"
    "230 tap 1\n250 tap A\n290 tap Left\n294 tap A\n"
    "# the player shells himself until the CPU wins the first round\n" +
    taps("A", 340, 1930, 4) + "2300 shot round2.png\n";

const RunResult& first_session() {
  static const RunResult run = run_headless(FIRST_SESSION, {"--frames", "2400"});
  return run;
}

// The second session, started with the first one's EEPROM.bin.
const std::string SECOND_SESSION =
    std::string("# the operator opens the menus and reads 3. DATA READING\n") + OPEN_MENUS +
    "20 tap Down\n24 tap Down\n28 tap A\n"
    "35 shot data.png\n"
    "# 2. EXIT back to the SETUP MENU, then 1. MAIN SETUP to look at the settings\n"
    "40 tap Down\n44 tap A\n50 tap A\n"
    "60 shot main.png\n"
    "# UP from the first row reaches 11. SAVE AND EXIT; then 4. EXIT\n"
    "70 tap Up\n75 tap A\n80 tap Up\n85 tap A\n"
    "# one coin is half a credit again, the second makes it\n"
    "120 tap 5\n160 tap 5\n";

TEST(OperatorJourney, TheMenusChangeTheSettingsAndTheGameObeysThem) {
  const RunResult& r = first_session();
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(scene_at(r, 5), "logo");
  EXPECT_EQ(scene_at(r, 6), "operator");
  EXPECT_EQ(scene_at(r, 100), "operator");
  EXPECT_EQ(scene_at(r, 101), "logo");
  for (int f = 6; f <= 100; ++f) ASSERT_EQ(at(r, f)["music"].as_int(), 0) << f;

  const Picture setup = shot(r, "setup.png");
  EXPECT_TRUE(picture_has_text(setup, "MAIN SETUP", WHITE));
  EXPECT_TRUE(picture_text_at(setup, 80, 86, "2. COINS PER CREDIT", WHITE));
  EXPECT_TRUE(picture_text_at(setup, 80 + 8 * 19 + 20, 86, "2", WHITE));
  EXPECT_TRUE(picture_text_at(setup, 80, 166, "7. VICTORIES TO WIN", RED));
  EXPECT_TRUE(picture_text_at(setup, 80 + 8 * 19 + 20, 166, "2/3", RED));

  // One coin is half a credit: the coin sounds and the logo goes on.
  EXPECT_TRUE(sfx_has(at(r, 151), SOUND_COIN));
  for (int f = 101; f <= 200; ++f) ASSERT_EQ(scene_at(r, f), "logo") << f;
  for (int f = 101; f <= 200; ++f) ASSERT_EQ(at(r, f)["credits"].as_int(), 0) << f;
  expect_drawn(r, "half.png");
  // The second completes it and leaves the attract cycle for the start scene.
  EXPECT_EQ(at(r, 201)["credits"].as_int(), 1);
  EXPECT_EQ(scene_at(r, 201), "start");

  // Two round wins take the match now: the CPU's first win starts a second round in the same
  // battle instead of the continue scene.
  int round_won = -1;
  for (const Json& f : r.frames)
    if (in_battle(f) && slot_of(f, 2)["round_wins"].as_int() == 1) {
      round_won = f["frame"].as_int();
      break;
    }
  ASSERT_GT(round_won, 0);
  EXPECT_EQ(slot_of(at(r, round_won), 0)["state"].as_int(), PS_DEFEATED);
  EXPECT_EQ(first_of(r, "continue"), -1);
  const Json& later = r.frames.back();
  ASSERT_TRUE(in_battle(later));
  EXPECT_EQ(slot_of(later, 2)["round_wins"].as_int(), 1);
  EXPECT_EQ(tank_of(later, 0)["hp"].as_int(), 1200) << "round two gives a fresh tank";
  EXPECT_NE(slot_of(later, 0)["state"].as_int(), PS_DEFEATED);
  expect_drawn(r, "round2.png");
  expect_nothing_missing(r);

  const std::vector<uint8_t> e = stored(r);
  ASSERT_EQ(e.size(), static_cast<size_t>(EEPROM_SIZE));
  EXPECT_EQ(e[EE_COINS_PER_CREDIT], 2);
  EXPECT_EQ(e[EE_VICTORIES_TO_WIN], 1);
  EXPECT_EQ(e[EE_CREDITS_PER_COIN_MARK], 1);
  EXPECT_EQ(e[EE_GAME_LEVEL], 2) << "untouched settings keep their values";
  EXPECT_EQ(e[EE_FREE_PLAY], 0);
  EXPECT_EQ(counter(e, EE_COIN_COUNTER), 2);
  EXPECT_EQ(counter(e, EE_CREDITS_COUNTER), 1);
  EXPECT_EQ(counter(e, EE_PLAY_COUNTER), 1);
}

TEST(OperatorJourney, TheSettingsAndCountersOutliveARestart) {
  const RunResult& first = first_session();
  ASSERT_EQ(first.status, 0);
  const std::vector<uint8_t> kept = stored(first);
  ASSERT_EQ(kept.size(), static_cast<size_t>(EEPROM_SIZE));
  RunResult r = run_headless(SECOND_SESSION, {"--frames", "200"}, &kept);
  ASSERT_EQ(r.status, 0);

  // DATA READING shows the first session's bookkeeping.
  const Picture data = shot(r, "data.png");
  EXPECT_TRUE(picture_has_text(data, "DATA READING", WHITE));
  EXPECT_TRUE(picture_has_text(data, "COIN: 2", WHITE));
  EXPECT_TRUE(picture_has_text(data, "CREDITS: 1", WHITE));
  EXPECT_TRUE(picture_has_text(data, "SERVICE CREDITS: 0", WHITE));
  EXPECT_TRUE(picture_has_text(data, "PLAY: 1", WHITE));
  // MAIN SETUP opens on the stored values.
  const Picture main = shot(r, "main.png");
  EXPECT_TRUE(picture_text_at(main, 80 + 8 * 19 + 20, 86, "2", WHITE));
  EXPECT_TRUE(picture_text_at(main, 80 + 8 * 19 + 20, 166, "2/3", WHITE));
  EXPECT_TRUE(picture_text_at(main, 80, 70, "1. GAME LEVEL", RED));
  EXPECT_EQ(scene_at(r, 85), "operator");
  EXPECT_EQ(scene_at(r, 86), "logo");

  // Still two coins to the credit.
  EXPECT_TRUE(sfx_has(at(r, 121), SOUND_COIN));
  EXPECT_EQ(at(r, 159)["credits"].as_int(), 0);
  EXPECT_EQ(at(r, 161)["credits"].as_int(), 1);
  EXPECT_EQ(scene_at(r, 161), "start");

  // Saving again kept the settings; the counters went on from the first session's.
  const std::vector<uint8_t> e = stored(r);
  ASSERT_EQ(e.size(), static_cast<size_t>(EEPROM_SIZE));
  for (int offset = EE_GAME_LEVEL; offset <= EE_LANGUAGE; ++offset)
    EXPECT_EQ(e[offset], kept[offset]) << offset;
  EXPECT_EQ(counter(e, EE_COIN_COUNTER), 4);
  EXPECT_EQ(counter(e, EE_CREDITS_COUNTER), 2);
  EXPECT_EQ(counter(e, EE_PLAY_COUNTER), 1);
}

}  // namespace
