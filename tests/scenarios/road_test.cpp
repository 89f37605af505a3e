// Whole games through the front-end scenes with the headless runner: one player against the CPU,
// a second player joining, continue and game over, the ending after the last stage, the cheat key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "tests/support/headless.h"
#include "tests/support/png.h"

namespace {

constexpr int SOUND_COUNT = 261;  // the continue count drops

std::string scene_at(const RunResult& r, int frame) {
  return r.frames[static_cast<size_t>(frame)]["scene"].text;
}

// The first frame from `from` on that shows the scene, or -1.
int first_of(const RunResult& r, const char* scene, int from = 0) {
  for (const Json& f : r.frames)
    if (f["frame"].as_int() >= from && f["scene"].text == scene) return f["frame"].as_int();
  return -1;
}

// The first frame of the first battle from `from` on (the battle object present).
const Json* round_battle_frame(const RunResult& r, int from = 0) {
  for (const Json& f : r.frames)
    if (f["frame"].as_int() >= from && f["scene"].text == "battle" && f.has("battle")) return &f;
  return nullptr;
}

const Json& slot_of(const Json& frame, int slot) {
  return frame["battle"]["slots"][static_cast<size_t>(slot)];
}

std::vector<int> items_of(const Json& slot) {
  std::vector<int> v;
  for (const Json& i : slot["tank"]["items"].items) v.push_back(i.as_int());
  return v;
}

bool sfx_has(const Json& frame, int id) {
  for (const Json& s : frame["sfx"].items)
    if (s.as_int() == id) return true;
  return false;
}

// "F tap KEY" every `every` frames from `from` up to `to`.
std::string taps(const char* key, int from, int to, int every) {
  std::string s;
  for (int f = from; f < to; f += every) s += std::to_string(f) + " tap " + key + "\n";
  return s;
}

void expect_nothing_missing(const RunResult& r) {
  EXPECT_NE(r.out.find("missing: 0\n"), std::string::npos) << r.out;
}

// ---- One player against the CPU

// A coin, START (selection from frame 21), then the selection part of the case.
constexpr const char* ONE_PLAYER_START = "10 tap 5\n20 tap 1\n";

struct OnePlayerCase {
  const char* name;
  const char* selection;  // script lines for the selection
  int kind;               // the player's tank kind
  int cpu_kind;           // the CPU's on stage 1
};

class OnePlayerGame : public testing::TestWithParam<OnePlayerCase> {};

// The player shops 10000 points away: RIGHT to item 1 (4000), DOWN to item 4 (4000), UP and
// LEFT to item 0 (2000), then LEFT wraps onto the exit cell. The controls wake 23 frames after
// the shop opens (frame 1301 after a timed-out selection, or a frame after a confirm).
std::string shopping(int shop_open) {
  const int f = shop_open + 30;
  std::string s = "# buy items 1, 4 and 0, then leave through the exit cell\n";
  const char* keys[] = {"Right", "A", "Down", "A", "Up", "Left", "A", "Left", "A"};
  for (int k = 0; k < 9; ++k) s += std::to_string(f + 4 * k) + " tap " + keys[k] + "\n";
  return s;
}

TEST_P(OnePlayerGame, TheSelectionDecidesBothKindsAndTheShopSpendsTheScore) {
  const OnePlayerCase& c = GetParam();
  // A first run finds when the shop opens; the second shops there.
  RunResult first = run_headless(std::string(ONE_PLAYER_START) + c.selection, {"--frames", "1400"});
  ASSERT_EQ(first.status, 0);
  const int shop = first_of(first, "shop");
  ASSERT_GT(shop, 21);
  RunResult r = run_headless(std::string(ONE_PLAYER_START) + c.selection + shopping(shop),
                             {"--frames", std::to_string(shop + 120)});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(scene_at(r, 21), "select");
  const Json* b = round_battle_frame(r);
  ASSERT_NE(b, nullptr);
  // One human: no map selection, the battle is on stage 1's map.
  EXPECT_EQ(first_of(r, "mapselect"), -1);
  EXPECT_EQ((*b)["stage"].as_int(), 1);
  EXPECT_EQ((*b)["map"].as_int(), 1);
  EXPECT_EQ(slot_of(*b, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(*b, 1)["active"].as_int(), 0);
  EXPECT_EQ(slot_of(*b, 2)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(*b, 0)["tank"]["kind"].as_int(), c.kind);
  EXPECT_EQ(slot_of(*b, 2)["tank"]["kind"].as_int(), c.cpu_kind);
  EXPECT_EQ(slot_of(*b, 0)["score"].as_int(), 0);
  EXPECT_EQ(items_of(slot_of(*b, 0)), (std::vector<int>{1, 4, 0, -1}));
  EXPECT_EQ(items_of(slot_of(*b, 2)), (std::vector<int>{4, 3, -1, -1}));  // the CPU's stage-1 items
  expect_nothing_missing(r);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OnePlayerGame,
    testing::Values(
        // The cursor never moves: the time-out takes kind 0, so the CPU takes kind 1.
        OnePlayerCase{"TimeOutTakesKind0", "", 0, 1},
        // RIGHT twice and the time-out: kind 2, and the CPU stays on kind 0.
        OnePlayerCase{"TimeOutTakesTheCellUnderTheCursor", "40 tap Right\n50 tap Right\n", 2, 0},
        // RIGHT and BUTTON1: kind 1 at once.
        OnePlayerCase{"Button1TakesKind1", "40 tap Right\n50 tap A\n", 1, 0}),
    [](const testing::TestParamInfo<OnePlayerCase>& i) { return std::string(i.param.name); });

TEST(OnePlayerGame, TheSelectionTimesOutAfterTwentyOneSeconds) {
  RunResult r = run_headless(ONE_PLAYER_START, {"--frames", "1310"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(first_of(r, "select"), 21);
  EXPECT_EQ(first_of(r, "shop"), 21 + 21 * 61 - 1);  // 21 seconds of 61 frames, from frame 21
}

// ---- Two players

// Two coins and player 1's START; the selection times out (frame 1301 opens the shop), where
// player 2 presses START with the second credit: the new-challenger screen, then both select.
// Player 1 takes kind 1, player 2 kind 0; both leave the shop through its exit cell; player 1,
// the earlier joiner, picks the map: LEFT shows the random choice, player 2's RIGHT and BUTTON1
// do nothing, three RIGHTs reach choice 2 and BUTTON1 picks map 3.
constexpr const char* TWO_PLAYERS =
    "10 tap 5\n15 tap 5\n20 tap 1\n"
    "1340 tap 2\n"                                     // player 2 joins in the shop
    "1460 tap Right\n1464 tap A\n1466 tap Keypad 1\n"  // selection
    "1500 tap Left\n1504 tap A\n1506 tap Keypad 4\n1510 tap Keypad 1\n"  // shop exits
    "1545 shot choice0.png\n1546 shot choice0b.png\n"
    "1550 tap Left\n1553 shot random.png\n1554 shot randomb.png\n"  // the random choice
    "1556 tap Keypad 6\n1558 tap Keypad 1\n"                        // player 2 cannot choose
    "1560 tap Right\n1563 tap Right\n1566 tap Right\n1570 tap A\n";

// Pixels that differ between two shots inside a box.
int differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

TEST(TwoPlayerGame, ANewcomerInTheShopSendsBothBackToSelectionAndTheFirstJoinerPicksTheMap) {
  RunResult r = run_headless(TWO_PLAYERS, {"--frames", "1600"});
  ASSERT_EQ(r.status, 0);
  // The join step follows the present: START sampled in frame 1340 shows from frame 1341.
  EXPECT_EQ(scene_at(r, 1340), "shop");
  EXPECT_EQ(r.frames[1340]["credits"].as_int(), 1);
  const int join = first_of(r, "join");
  EXPECT_EQ(join, 1341);
  EXPECT_EQ(r.frames[1341]["credits"].as_int(), 0);
  const int select = first_of(r, "select", 1341);
  ASSERT_GT(select, join);
  for (int f = join; f < select; ++f) ASSERT_EQ(scene_at(r, f), "join") << f;
  const int mapselect = first_of(r, "mapselect", select);
  ASSERT_GT(mapselect, first_of(r, "shop", select));
  const Json* b = round_battle_frame(r);
  ASSERT_NE(b, nullptr);
  EXPECT_GT((*b)["frame"].as_int(), 1570);
  EXPECT_EQ((*b)["map"].as_int(), 3);
  EXPECT_EQ(slot_of(*b, 0)["tank"]["kind"].as_int(), 1);
  EXPECT_EQ(slot_of(*b, 1)["tank"]["kind"].as_int(), 0);
  EXPECT_EQ(slot_of(*b, 1)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(*b, 2)["active"].as_int(), 0);  // no CPU between two humans
  expect_nothing_missing(r);

  // The random choice: its name replaces map 1's, and its preview flips every frame while a
  // chosen map's stands still.
  Picture zero, zero_b, random, random_b;
  ASSERT_TRUE(load_picture(r.dir + "/choice0.png", zero));
  ASSERT_TRUE(load_picture(r.dir + "/choice0b.png", zero_b));
  ASSERT_TRUE(load_picture(r.dir + "/random.png", random));
  ASSERT_TRUE(load_picture(r.dir + "/randomb.png", random_b));
  EXPECT_GT(differing(zero, random, 30, 40, 300, 58), 100);  // the name band
  EXPECT_EQ(differing(zero, zero_b, 80, 130, 240, 230), 0);
  EXPECT_GT(differing(random, random_b, 80, 130, 240, 230), 1000);  // the preview box
}

// ---- Continue and game over

// One player (kind 0 at once, out of the shop at once) fires at the lowest power on every turn,
// so the shells fall back onto his own tank until it is destroyed; the CPU wins the match
// (victories to win 1) and the continue scene opens at frame 2003.
const std::string LOSE_FIRST_MATCH =
    "10 tap 5\n20 tap 1\n40 tap A\n70 tap Left\n74 tap A\n"
    "# the player fires onto his own tank turn after turn\n" +
    taps("A", 120, 1900, 4);
constexpr int CONTINUE = 2003;

TEST(ContinueAndGameOver, WithoutInputTheCountRunsOutAndGameOverReturnsToTheLogo) {
  RunResult r = run_headless(LOSE_FIRST_MATCH, {"--frames", "2900"});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(first_of(r, "continue"), CONTINUE);
  EXPECT_EQ(scene_at(r, CONTINUE - 1), "battle");
  // Ten counts, 9 down to 0, one a second; the count sound with each.
  std::vector<int> counts;
  for (int f = CONTINUE; f < CONTINUE + 600; ++f)
    if (sfx_has(r.frames[f], SOUND_COUNT)) counts.push_back(f);
  ASSERT_EQ(counts.size(), 10u);
  EXPECT_EQ(counts[0], CONTINUE);
  EXPECT_EQ(counts[9] - counts[1], 8 * 60);
  const int gameover = first_of(r, "gameover");
  EXPECT_EQ(gameover, counts[9] + 60);
  const int logo = first_of(r, "logo", gameover);
  EXPECT_EQ(logo - gameover, 240);
  for (int f = gameover; f < logo; ++f) ASSERT_EQ(scene_at(r, f), "gameover") << f;
  EXPECT_EQ(r.frames[gameover]["music"].as_int(), 36);
  expect_nothing_missing(r);
}

TEST(ContinueAndGameOver, ACoinResetsTheCountAndStartRejoins) {
  // A coin half way through the count, START with that credit a few seconds later, then kind 0
  // at once and out of the shop.
  const std::string script =
      LOSE_FIRST_MATCH + "2300 tap 5\n2700 tap 1\n2710 tap A\n2745 tap Left\n2749 tap A\n";
  RunResult r = run_headless(script, {"--frames", "2800"});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(first_of(r, "continue"), CONTINUE);
  // The coin sounds the count again at 9; without it the count would have run out at 2602.
  EXPECT_EQ(r.frames[2300]["credits"].as_int(), 0);
  EXPECT_EQ(r.frames[2301]["credits"].as_int(), 1);
  EXPECT_TRUE(sfx_has(r.frames[2301], SOUND_COUNT));
  std::vector<int> counts;
  for (int f = 2302; f <= 2700; ++f)
    if (sfx_has(r.frames[f], SOUND_COUNT)) counts.push_back(f);
  EXPECT_EQ(counts, (std::vector<int>{2360, 2420, 2480, 2540, 2600, 2660}));
  for (int f = CONTINUE; f <= 2700; ++f) ASSERT_EQ(scene_at(r, f), "continue") << f;
  // START takes the credit and the selection is shown again (no match was won).
  EXPECT_EQ(scene_at(r, 2701), "select");
  EXPECT_EQ(r.frames[2701]["credits"].as_int(), 0);
  const Json* b = round_battle_frame(r, 2701);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((*b)["stage"].as_int(), 1);  // the stage was not won
  EXPECT_EQ(slot_of(*b, 0)["active"].as_int(), 1);
  expect_nothing_missing(r);
}

TEST(ContinueAndGameOver, TenButtonPressesEndTheCountAndAButtonEndsGameOver) {
  // Ten BUTTON1 presses 8 frames apart, then one more in the game-over scene.
  const std::string script = LOSE_FIRST_MATCH + taps("A", 2020, 2100, 8) + "2110 tap S\n";
  RunResult r = run_headless(script, {"--frames", "2130"});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(first_of(r, "continue"), CONTINUE);
  // Each press drops the count on the next frame; the ninth leaves it at 0.
  for (int press = 0; press < 10; ++press)
    EXPECT_TRUE(sfx_has(r.frames[2020 + 8 * press + 1], SOUND_COUNT) || press == 9) << press;
  for (int f = CONTINUE; f <= 2092; ++f) ASSERT_EQ(scene_at(r, f), "continue") << f;
  const int gameover = first_of(r, "gameover");
  EXPECT_GT(gameover, 2092);
  EXPECT_LE(gameover, 2094);
  // BUTTON2 ends the game-over scene at once.
  for (int f = gameover; f <= 2110; ++f) ASSERT_EQ(scene_at(r, f), "gameover") << f;
  EXPECT_EQ(scene_at(r, 2111), "logo");
  expect_nothing_missing(r);
}

// ---- The ending

TEST(Ending, AfterTheLastStageTheCreditsRollAndTheNextGameStartsFromEmptySlots) {
  // The stage jumps to 13 during the battle; the player then loses it (the CPU of a late stage
  // ends it at frame 1514), and with the stage past twelve the ending runs instead of the
  // continue. BUTTON1 and BUTTON2 in phase 0 do nothing; phase 1 begins when the credits reach
  // y = -432 (672 steps of three frames), and then BUTTON1 ends the ending. Then a new game:
  // one coin, START, kind 0 at once, out of the shop.
  const std::string script = "200 stage 13\n" + LOSE_FIRST_MATCH +
                             "2500 tap A\n3000 tap S\n"
                             "3525 tap A\n"  // still phase 0, a few steps before 1
                             "3545 tap A\n"  // phase 1: ends it
                             "3600 tap 5\n3610 tap 1\n3630 tap A\n3660 tap Left\n3664 tap A\n";
  RunResult r = run_headless(script, {"--frames", "3750"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[199]["stage"].as_int(), 1);
  EXPECT_EQ(r.frames[200]["stage"].as_int(), 13);
  const int ending = first_of(r, "ending");
  ASSERT_EQ(ending, 1515);
  EXPECT_EQ(scene_at(r, ending - 1), "battle");
  EXPECT_EQ(first_of(r, "continue"), -1);
  EXPECT_EQ(r.frames[ending]["music"].as_int(), 38);
  for (int f = ending; f <= 3545; ++f) ASSERT_EQ(scene_at(r, f), "ending") << f;
  const int logo = first_of(r, "logo", ending);
  EXPECT_EQ(logo, 3546);
  // The next game: stage 1 again, only the new player and the CPU in the battle.
  const Json* b = round_battle_frame(r, logo);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((*b)["stage"].as_int(), 1);
  EXPECT_EQ(slot_of(*b, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(*b, 0)["score"].as_int(), 10000);
  EXPECT_EQ(slot_of(*b, 1)["active"].as_int(), 0);
  EXPECT_EQ(slot_of(*b, 2)["tank"]["kind"].as_int(), 1);
  expect_nothing_missing(r);
}

TEST(Ending, TheStageCommandTakesStagesOneToThirteenOnly) {
  for (const char* line : {"5 stage 0\n", "5 stage 14\n", "5 stage\n", "5 stage 3 4\n"}) {
    RunResult r = run_headless(line, {"--frames", "10", "--archive", "none"});
    EXPECT_EQ(r.status, 2) << line;
  }
  RunResult r = run_headless("5 stage 1\n6 stage 13\n", {"--frames", "10", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[5]["stage"].as_int(), 1);
  EXPECT_EQ(r.frames[6]["stage"].as_int(), 13);
}

// ---- The cheat key

constexpr const char* SEQUENCE[] = {"Down",  "Up",   "Left", "Down", "Down",
                                    "Right", "Left", "Up",   "Up",   "Right"};

// The presses from frame 40, 4 frames apart, then BUTTON1 and out of the shop.
std::string cheat_script(const std::vector<const char*>& presses) {
  std::string s = "10 tap 5\n20 tap 1\n";
  int f = 40;
  for (const char* key : presses) {
    s += std::to_string(f) + " tap " + key + "\n";
    f += 4;
  }
  s += std::to_string(f + 4) + " tap A\n";
  s += std::to_string(f + 40) + " tap Left\n" + std::to_string(f + 44) + " tap A\n";
  return s;
}

std::vector<const char*> with(std::vector<const char*> before, bool sequence,
                              std::vector<const char*> after) {
  if (sequence) before.insert(before.end(), std::begin(SEQUENCE), std::end(SEQUENCE));
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

struct CheatCase {
  const char* name;
  std::vector<const char*> presses;
  int cheat_key;  // the CHEAT KEY setting
  int kind;       // the kind in battle
};

class CheatKey : public testing::TestWithParam<CheatCase> {};

TEST_P(CheatKey, TheSequenceAtSelectionGivesKind12) {
  const CheatCase& c = GetParam();
  const std::vector<uint8_t> e = factory_store({{EE_CHEAT_KEY, static_cast<uint8_t>(c.cheat_key)}});
  RunResult r = run_headless(cheat_script(c.presses), {"--frames", "200"}, &e);
  ASSERT_EQ(r.status, 0);
  const Json* b = round_battle_frame(r);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(slot_of(*b, 0)["tank"]["kind"].as_int(), c.kind);
  expect_nothing_missing(r);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, CheatKey,
    testing::Values(
        // The sequence ends on the random cell; confirming there still gives kind 12.
        CheatCase{"Sequence", with({}, true, {}), 1, 12},
        // A further DOWN (to cell 0) keeps it unlocked.
        CheatCase{"SequenceThenDown", with({}, true, {"Down"}), 1, 12},
        // CHEAT KEY OFF: the same presses leave the cursor on cell 0, kind 0.
        CheatCase{"Off", with({}, true, {"Down"}), 0, 0},
        // A further RIGHT clears it: RIGHT from cell 0 is cell 1.
        CheatCase{"SequenceThenDownRight", with({}, true, {"Down", "Right"}), 1, 1},
        // DOWN, UP, UP: the third press is wrong and does not start a new attempt, so the rest
        // of the sequence after it is not enough (the cursor ends on cell 5)...
        CheatCase{"WrongPressRestarts",
                  with({"Down", "Up", "Up", "Left", "Down", "Down", "Right", "Left", "Up", "Up",
                        "Right", "Down"},
                       false, {}),
                  1, 5},
        // ...while the whole sequence after it is.
        CheatCase{"WholeSequenceAfterAWrongPress", with({"Down", "Up", "Up"}, true, {"Down"}), 1,
                  12}),
    [](const testing::TestParamInfo<CheatCase>& i) { return std::string(i.param.name); });

}  // namespace
