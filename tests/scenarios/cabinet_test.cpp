// The cabinet through the headless runner: the settings store on a first start, coins and
// credits with their counters, free play, and the operator menus driven like an operator would.
#include <gtest/gtest.h>

#include <cstring>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "tests/support/headless.h"
#include "tests/support/png.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t RED = 0xFF0000;
constexpr int SOUND_COIN = 0x101;
constexpr int SOUND_JOIN = 0x102;

std::vector<uint8_t> stored(const RunResult& r) {
  const std::string bytes = read_file(r.dir + "/prefs/EEPROM.bin");
  return {bytes.begin(), bytes.end()};
}

int32_t counter(const std::vector<uint8_t>& e, int offset) {
  return static_cast<int32_t>(e[offset] | e[offset + 1] << 8 | e[offset + 2] << 16 |
                              static_cast<uint32_t>(e[offset + 3]) << 24);
}

bool sfx_has(const Json& frame, int id) {
  for (const Json& s : frame["sfx"].items)
    if (s.as_int() == id) return true;
  return false;
}

Picture shot(const RunResult& r, const char* name) {
  Picture p;
  EXPECT_TRUE(load_picture(r.dir + "/" + name, p)) << name;
  return p;
}

TEST(SettingsStore, AFirstStartWritesTheFactoryImage) {
  RunResult r = run_headless("", {"--frames", "5", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  const std::vector<uint8_t> e = stored(r);
  ASSERT_EQ(e.size(), static_cast<size_t>(EEPROM_SIZE));
  EXPECT_EQ(std::memcmp(e.data(), SETTINGS_SIGNATURE, 42), 0);
  const uint8_t factory[] = {2, 1, 1, 1, 1, 0, 0, 1, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(e[42 + i], factory[i]) << "offset " << 42 + i;
  EXPECT_EQ(e[147], 1);
  for (int i = 51; i < EEPROM_SIZE; ++i) {
    if (i == 147) continue;
    ASSERT_EQ(e[i], 0) << "offset " << i;
  }
}

TEST(SettingsStore, AForeignImageIsResetButItsReservedBytesKept) {
  std::vector<uint8_t> e = factory_store({});
  e[0] = 'X';     // not our signature
  e[51] = 9;      // a counter
  e[100] = 0xAB;  // reserved
  e[300] = 0xCD;  // reserved
  RunResult r = run_headless("", {"--frames", "5", "--archive", "none"}, &e);
  ASSERT_EQ(r.status, 0);
  const std::vector<uint8_t> after = stored(r);
  EXPECT_EQ(std::memcmp(after.data(), SETTINGS_SIGNATURE, 42), 0);
  EXPECT_EQ(counter(after, EE_COIN_COUNTER), 0);
  EXPECT_EQ(after[100], 0xAB);
  EXPECT_EQ(after[300], 0xCD);
}

TEST(Coins, ThreeCoinsBuyOneCreditWhenThreeAreAsked) {
  const std::vector<uint8_t> e = factory_store({{EE_COINS_PER_CREDIT, 3}});
  RunResult r =
      run_headless("20 tap 5\n40 tap 5\n41 shot fraction.png\n60 tap 5\n", {"--frames", "80"}, &e);
  ASSERT_EQ(r.status, 0);
  // The coin poll follows the present, so a coin sampled in frame F sounds in frame F + 1.
  for (int f : {21, 41, 61}) EXPECT_TRUE(sfx_has(r.frames[f], SOUND_COIN)) << "frame " << f;
  EXPECT_EQ(r.frames[59]["credits"].as_int(), 0);
  EXPECT_EQ(r.frames[61]["credits"].as_int(), 1);
  // The fraction line "2/3" stands below the credit label after the second coin.
  const Picture p = shot(r, "fraction.png");
  int lit = 0;
  for (int y = 225; y < 233; ++y)
    for (int x = 140; x < 180; ++x) lit += p.at(x, y) != 0;
  EXPECT_GT(lit, 10);
  const std::vector<uint8_t> after = stored(r);
  EXPECT_EQ(counter(after, EE_COIN_COUNTER), 3);
  EXPECT_EQ(counter(after, EE_CREDITS_COUNTER), 1);
}

TEST(Coins, ACoinHeldDownCountsOnceAndTheCountersFollowEveryCoin) {
  RunResult r =
      run_headless("10 down 5\n110 up 5\n130 tap 5\n", {"--frames", "150", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[109]["credits"].as_int(), 1);
  EXPECT_EQ(r.frames[140]["credits"].as_int(), 2);
  const std::vector<uint8_t> after = stored(r);
  EXPECT_EQ(counter(after, EE_COIN_COUNTER), 2);
  EXPECT_EQ(counter(after, EE_CREDITS_COUNTER), 2);
}

TEST(Coins, FreePlayJoinsWithoutCredits) {
  const std::vector<uint8_t> e = factory_store({{EE_FREE_PLAY, 1}});
  // BUTTON1 leaves the logo for the title, where in free play it leaves for the start scene;
  // there START joins.
  RunResult r =
      run_headless("10 tap A\n20 tap A\n40 tap 1\n", {"--frames", "50", "--archive", "none"}, &e);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[1]["free_play"].as_int(), 1);
  EXPECT_EQ(r.frames[40]["scene"].text, "start");
  EXPECT_TRUE(sfx_has(r.frames[41], SOUND_JOIN));  // the join step also follows the present
  EXPECT_EQ(r.frames[41]["scene"].text, "select");
  for (const Json& f : r.frames) ASSERT_EQ(f["credits"].as_int(), 0);
  EXPECT_EQ(counter(stored(r), EE_PLAY_COUNTER), 1);
}

// Player 1's BUTTON3 and BUTTON4 (D and F) held together during the attract cycle.
constexpr const char* OPEN_MENUS = "5 down D\n5 down F\n7 up D\n7 up F\n";

TEST(OperatorMenus, MainSetupChangesAreSavedAndTakeEffect) {
  const std::string script =
      std::string(OPEN_MENUS) +
      "15 shot setup.png\n"
      "20 tap A\n"  // 1. MAIN SETUP
      "30 shot main.png\n"
      "40 tap Right\n44 tap Right\n48 tap Right\n"  // NORMAL, HARD, VERY HARD, VERY EASY
      "55 shot level.png\n"
      "60 tap Down\n64 tap Right\n68 tap Right\n"     // COINS PER CREDIT 1 -> 3
      "72 tap Up\n76 tap Up\n80 tap Up\n84 tap Up\n"  // wrap to the end, up to LANGUAGE
      "88 tap Right\n"                                // LANGUAGE cannot change
      "95 shot language.png\n"
      "100 tap Down\n104 tap Down\n110 tap A\n"  // SAVE AND EXIT
      "120 tap Up\n125 tap A\n"                  // 4. EXIT
      "150 tap 5\n160 tap 5\n170 tap 5\n";
  RunResult r = run_headless(script, {"--frames", "180"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[5]["scene"].text, "logo");
  EXPECT_EQ(r.frames[6]["scene"].text, "operator");
  EXPECT_EQ(r.frames[125]["scene"].text, "operator");
  EXPECT_EQ(r.frames[126]["scene"].text, "logo");

  EXPECT_TRUE(picture_has_text(shot(r, "setup.png"), "SETUP MENU", WHITE));
  EXPECT_TRUE(picture_has_text(shot(r, "setup.png"), "1. MAIN SETUP", RED));
  const Picture main = shot(r, "main.png");
  EXPECT_TRUE(picture_has_text(main, "MAIN SETUP", WHITE));
  EXPECT_TRUE(picture_has_text(main, "1. GAME LEVEL", RED));
  EXPECT_TRUE(picture_has_text(main, "NORMAL", RED));
  EXPECT_TRUE(picture_has_text(shot(r, "level.png"), "VERY EASY", RED));
  EXPECT_TRUE(picture_has_text(shot(r, "language.png"), "ENGLISH", RED));

  const std::vector<uint8_t> after = stored(r);
  EXPECT_EQ(after[EE_GAME_LEVEL], 0);
  EXPECT_EQ(after[EE_COINS_PER_CREDIT], 3);
  EXPECT_EQ(after[EE_LANGUAGE], 1);
  EXPECT_EQ(after[EE_CREDITS_PER_COIN_MARK], 1);
  // The new COINS PER CREDIT holds as soon as the menus close.
  EXPECT_EQ(r.frames[169]["credits"].as_int(), 0);
  EXPECT_EQ(r.frames[171]["credits"].as_int(), 1);
}

TEST(OperatorMenus, DataReadingZeroesTheFourCountersAtOnce) {
  std::vector<uint8_t> e = factory_store({});
  for (int offset :
       {EE_COIN_COUNTER, EE_CREDITS_COUNTER, EE_SERVICE_CREDITS_COUNTER, EE_PLAY_COUNTER})
    e[offset] = 7;
  const std::string script = std::string(OPEN_MENUS) +
                             "20 tap Down\n24 tap Down\n28 tap A\n"  // 3. DATA READING
                             "35 shot data.png\n"
                             "40 tap A\n"  // 1. RESET DATA READING
                             "50 shot zeroed.png\n";
  RunResult r = run_headless(script, {"--frames", "60"}, &e);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(picture_has_text(shot(r, "data.png"), "DATA READING", WHITE));
  const std::vector<uint8_t> after = stored(r);
  for (int offset :
       {EE_COIN_COUNTER, EE_CREDITS_COUNTER, EE_SERVICE_CREDITS_COUNTER, EE_PLAY_COUNTER})
    EXPECT_EQ(counter(after, offset), 0) << "offset " << offset;
}

TEST(OperatorMenus, ScreenTestAndJoystickTest) {
  const std::string script = std::string(OPEN_MENUS) +
                             "20 tap Down\n24 tap A\n"  // 2. TEST MODE
                             "30 tap A\n"               // 1. SCREEN TEST
                             "40 shot pattern.png\n"
                             "45 tap A\n"               // any button leaves it
                             "55 tap Down\n60 tap A\n"  // 2. JOYSTICK TEST
                             "70 down Left\n72 shot joystick.png\n73 up Left\n"
                             "80 tap 1\n"  // player 1's START alone stays
                             "90 down 1\n90 down 2\n92 up 1\n92 up 2\n"  // both together leave
                             "100 shot back.png\n";
  RunResult r = run_headless(script, {"--frames", "110"});
  ASSERT_EQ(r.status, 0);
  const Picture pattern = shot(r, "pattern.png");
  EXPECT_EQ(pattern.at(100, 100), RED);
  EXPECT_EQ(pattern.at(160, 100), 0x00FF00u);
  EXPECT_EQ(pattern.at(220, 100), 0x0000FFu);
  EXPECT_EQ(pattern.at(20, 40), WHITE);    // a grid line
  EXPECT_EQ(pattern.at(319, 100), WHITE);  // the right border
  EXPECT_TRUE(picture_has_text(pattern, "PRESS ANY BUTTON TO EXIT", WHITE));
  const Picture joystick = shot(r, "joystick.png");
  EXPECT_TRUE(picture_has_text(joystick, "JOYSTICK TEST", WHITE));
  EXPECT_TRUE(picture_has_text(joystick, "LEFT", WHITE));
  EXPECT_EQ(r.frames[85]["scene"].text, "operator");
  EXPECT_TRUE(picture_has_text(shot(r, "back.png"), "TEST MODE", WHITE));
}

}  // namespace
