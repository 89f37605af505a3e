// Cheat key: the ten-press sequence per slot, wrong presses starting over, the setting, and the
// sequence entered on the character selection's cursor giving the hidden kind 12.
#include "cabinet/cheat.h"

#include <gtest/gtest.h>

#include <string>

#include "core/mode.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "scenes/select.h"

namespace {

int direction_of(char c) {
  switch (c) {
    case 'U':
      return UP;
    case 'D':
      return DOWN;
    case 'L':
      return LEFT;
    default:
      return RIGHT;
  }
}

constexpr const char* SEQUENCE = "DULDDRLUUR";

class CheatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cheat_set_enabled(1);
    cheat_reset();
  }
  void TearDown() override { cheat_set_enabled(0); }

  // Feeds the presses; the result of the last one.
  static int feed(int slot, const std::string& presses) {
    int done = 0;
    for (char c : presses) done = cheat_feed(slot, direction_of(c));
    return done;
  }
};

TEST_F(CheatTest, TheSequenceIsTheTenDirectionsInOrder) {
  EXPECT_EQ(CHEAT_SEQUENCE,
            (std::array<int, 10>{DOWN, UP, LEFT, DOWN, DOWN, RIGHT, LEFT, UP, UP, RIGHT}));
}

TEST_F(CheatTest, OnlyTheLastPressCompletesIt) {
  const std::string seq = SEQUENCE;
  for (size_t i = 0; i + 1 < seq.size(); i++) {
    EXPECT_EQ(cheat_feed(0, direction_of(seq[i])), 0);
    EXPECT_EQ(cheat_progress(0), static_cast<int>(i) + 1);
    EXPECT_EQ(cheat_unlocked(0), 0);
  }
  EXPECT_EQ(cheat_feed(0, RIGHT), 1);
  EXPECT_EQ(cheat_unlocked(0), 1);
  EXPECT_EQ(cheat_progress(0), 0);
}

TEST_F(CheatTest, AWrongPressStartsOverWithoutCountingItself) {
  EXPECT_EQ(feed(0, "DUU"), 0);
  EXPECT_EQ(cheat_progress(0), 0);
  // The wrong UP was not taken as a first entry: D is needed again.
  EXPECT_EQ(feed(0, "ULDDRLUUR"), 0);
  EXPECT_EQ(cheat_unlocked(0), 0);
  EXPECT_EQ(feed(0, SEQUENCE), 1);
  // A wrong DOWN in the middle is not a fresh start either.
  cheat_reset();
  EXPECT_EQ(feed(0,
                 "DULD"
                 "D"
                 "D"),
            0);
  EXPECT_EQ(cheat_progress(0), 0);
}

TEST_F(CheatTest, AfterUnlockingDownKeepsItAndAnythingElseClearsIt) {
  feed(0, SEQUENCE);
  cheat_feed(0, DOWN);
  EXPECT_EQ(cheat_unlocked(0), 1);
  EXPECT_EQ(cheat_progress(0), 1);
  cheat_feed(0, RIGHT);
  EXPECT_EQ(cheat_unlocked(0), 0);
}

TEST_F(CheatTest, SettingOffIgnoresPressesButKeepsAnUnlock) {
  feed(1, SEQUENCE);
  cheat_set_enabled(0);
  EXPECT_EQ(feed(1, "RRR"), 0);
  EXPECT_EQ(cheat_unlocked(1), 1);
  cheat_reset();
  EXPECT_EQ(feed(1, SEQUENCE), 0);
  EXPECT_EQ(cheat_unlocked(1), 0);
}

TEST_F(CheatTest, SlotsKeepTheirOwnProgress) {
  const std::string seq = SEQUENCE;
  int done0 = 0;
  for (char c : seq) {
    done0 = cheat_feed(0, direction_of(c));
    cheat_feed(1, LEFT);  // player 2 mashing LEFT
  }
  EXPECT_EQ(done0, 1);
  EXPECT_EQ(cheat_unlocked(0), 1);
  EXPECT_EQ(cheat_unlocked(1), 0);
  EXPECT_EQ(cheat_unlocked(2), 0);
  EXPECT_EQ(cheat_feed(2, DOWN), 0);
}

// Through the character selection: every press moves the cursor and feeds the detector, and
// any confirmed cell then fights as kind 12 until the next selection.
class CheatSelectTest : public CheatTest {
 protected:
  void SetUp() override {
    CheatTest::SetUp();
    ASSERT_NE(inp_create(nullptr), nullptr);
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    player_reset_slots();
    match_join(0);
    ASSERT_EQ(select_setup(), 1);
  }
  void TearDown() override {
    inp_destroy();
    player_set_slot_active(0, 0);
    CheatTest::TearDown();
  }
  static void press(const std::string& moves) {
    for (char c : moves) {
      select_slot_input(0, c == 'B' ? 1 << BUTTON1 : 1 << direction_of(c));
    }
  }
};

TEST_F(CheatSelectTest, SequenceThenConfirmFightsAsTwelve) {
  // D U L D D R L U U R from cell 0: 6, 0, random cell (kept 0), 11, 5, random cell (kept 5),
  // 5, random cell (kept 5), 11, random cell (kept 11): the cursor moved with every press.
  const std::string seq = SEQUENCE;
  const int expected_cells[] = {6, 0, 0, 11, 5, 5, 5, 5, 11, 11};
  const int expected_modes[] = {0, 0, 2, 0, 0, 1, 0, 2, 0, 2};
  for (size_t i = 0; i < seq.size(); i++) {
    press(seq.substr(i, 1));
    EXPECT_EQ(select_slot(0).cell, expected_cells[i]) << "press " << i;
    EXPECT_EQ(select_slot(0).random_mode, expected_modes[i]) << "press " << i;
  }
  EXPECT_EQ(cheat_unlocked(0), 1);
  press("B");  // on the random cell: whatever it draws, the slot fights as 12
  EXPECT_EQ(select_slot(0).chosen, 1);
  EXPECT_EQ(selected_kind(0), 12);
  ASSERT_EQ(select_setup(), 1);
  EXPECT_EQ(selected_kind(0), -1) << "the next selection clears it";
}

TEST_F(CheatSelectTest, RightBeforeConfirmingTakesItBack) {
  press(SEQUENCE);
  press("RB");
  EXPECT_EQ(cheat_unlocked(0), 0);
  EXPECT_NE(selected_kind(0), 12);
}

}  // namespace
