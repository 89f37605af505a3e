// Character selection: the cursor's moves into and out of the random cell and the wraps
// between rows, the random draw with its second toss for kind 12, the countdown and the
// newcomer who restarts it, the skip for a lone winner, the bars, and selected_kind.
#include "scenes/select.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/ics.h"
#include "assets/ics_write.h"
#include "audio/snd.h"
#include "battle/tank.h"
#include "cabinet/cheat.h"
#include "cabinet/credits.h"
#include "core/mode.h"
#include "core/platform.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "scenes/select_art.h"
#include "tests/support/keys.h"

namespace {

constexpr int SFX_MOVE = 259;
constexpr int SFX_CONFIRM = 260;

class SelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = inp_create(nullptr);
    ASSERT_NE(input, nullptr);
    seed_random();
    player_reset_slots();
    match_set_stage(1);
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    cheat_set_enabled(0);
    credits_reset();
    credit_set_free_play(0);
    snd_set_game_sound(1);
    match_join(0);
  }
  void TearDown() override {
    inp_destroy();
    player_set_slot_active(0, 0);
    player_set_slot_active(1, 0);
    credit_set_free_play(0);
  }

  // Runs the set-up and clears the effect log it filled.
  void start() {
    ASSERT_EQ(select_setup(), 1);
    snd_sfx_log_clear();
  }
  // Presses for a string of moves: L, R, U, D; B is BUTTON1.
  static int press_of(char c) {
    switch (c) {
      case 'L':
        return 1 << LEFT;
      case 'R':
        return 1 << RIGHT;
      case 'U':
        return 1 << UP;
      case 'D':
        return 1 << DOWN;
      case 'B':
        return 1 << BUTTON1;
      default:
        return 0;
    }
  }
  int play(int slot, const std::string& moves) {
    int done = 0;
    for (char c : moves) done = select_slot_input(slot, press_of(c));
    return done;
  }
  std::vector<int> sfx() {
    int n = 0;
    const int* ids = snd_sfx_log(&n);
    return std::vector<int>(ids, ids + n);
  }

  InputState* input = nullptr;
};

// --- The cursor's moves --------------------------------------------------------------------

struct MoveCase {
  const char* moves;  // from cell 0 after the set-up
  int cell;           // the cell afterwards (kept while on the random cell)
  int mode;           // 0 on a character cell, 1 or 2 on the random cell
};

class SelectMoveTest : public SelectTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SelectMoveTest, LandsWhereTheMoveRuleSays) {
  const MoveCase& c = GetParam();
  start();
  play(0, c.moves);
  const SelectSlot& s = select_slot(0);
  EXPECT_EQ(s.cell, c.cell) << c.moves;
  EXPECT_EQ(s.random_mode, c.mode) << c.moves;
  if (c.mode == RANDOM_OFF) {
    EXPECT_EQ(s.cursor_x, SELECT_CELLS[c.cell].x);
    EXPECT_EQ(s.cursor_y, SELECT_CELLS[c.cell].y);
    EXPECT_EQ(s.cursor_picture, SELECT_CURSORS[0]);
    EXPECT_EQ(s.name_picture, SELECT_NAMES[c.cell]);
  } else {
    EXPECT_EQ(s.cursor_x, 276);
    EXPECT_EQ(s.cursor_y, 40);
    EXPECT_EQ(s.cursor_picture, SELECT_RANDOM_CURSORS[0]);
  }
  EXPECT_EQ(sfx(), std::vector<int>(std::string(c.moves).size(), SFX_MOVE))
      << "every move plays the move sound";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SelectMoveTest,
    ::testing::Values(
        // Along the rows and the wraps between them.
        MoveCase{"R", 1, 0}, MoveCase{"RRRRR", 5, 0}, MoveCase{"RRU", 8, 0}, MoveCase{"RRUD", 2, 0},
        MoveCase{"U", 6, 0}, MoveCase{"D", 6, 0}, MoveCase{"DRRRRRD", 5, 0},
        MoveCase{"DRRRRRU", 5, 0}, MoveCase{"RL", 0, 0},
        // Into the random cell between cells 5 and 6 (mode 1).
        MoveCase{"RRRRRR", 5, 1}, MoveCase{"DL", 6, 1},
        // Into it between cells 11 and 0 (mode 2): LEFT from 0, UP from 5, RIGHT from 11,
        // DOWN from 6.
        MoveCase{"L", 0, 2}, MoveCase{"RRRRRU", 5, 2}, MoveCase{"DRRRRRR", 11, 2},
        MoveCase{"DD", 6, 2},
        // Out of mode 1 entered at cell 5: RIGHT and DOWN to 6, LEFT and UP to 5.
        MoveCase{"RRRRRRR", 6, 0}, MoveCase{"RRRRRRD", 6, 0}, MoveCase{"RRRRRRL", 5, 0},
        MoveCase{"RRRRRRU", 5, 0},
        // Out of mode 1 entered at cell 6: the same.
        MoveCase{"DLR", 6, 0}, MoveCase{"DLD", 6, 0}, MoveCase{"DLL", 5, 0}, MoveCase{"DLU", 5, 0},
        // Out of mode 2 entered at cell 11: RIGHT and DOWN to 0, LEFT and UP to 11.
        MoveCase{"DRRRRRRR", 0, 0}, MoveCase{"DRRRRRRD", 0, 0}, MoveCase{"DRRRRRRL", 11, 0},
        MoveCase{"DRRRRRRU", 11, 0},
        // Out of mode 2 entered at cell 0: every direction to 11.
        MoveCase{"LR", 11, 0}, MoveCase{"LD", 11, 0}, MoveCase{"LL", 11, 0},
        MoveCase{"LU", 11, 0}));

TEST_F(SelectTest, EnteringTheRandomCellKeepsTheBars) {
  start();
  for (int i = 0; i < 40; i++) select_frame();
  const auto before = select_slot(0).bars;
  select_move(0, -1);
  EXPECT_EQ(select_slot(0).random_mode, RANDOM_ENDS);
  for (int i = 0; i < SELECT_BARS; i++) {
    EXPECT_EQ(select_slot(0).bars[i].shown, before[i].shown);
    EXPECT_EQ(select_slot(0).bars[i].steps_left, 0);
  }
}

TEST_F(SelectTest, SetUpStartsOnCellZeroEvenAfterTheRandomCell) {
  start();
  play(0, "L");  // left on the random cell, mode 2
  start();
  EXPECT_EQ(select_slot(0).cell, 0);
  EXPECT_EQ(select_slot(0).random_mode, RANDOM_OFF);
}

// --- Confirming ----------------------------------------------------------------------------

TEST_F(SelectTest, ConfirmingTakesTheCellAndEndsWhenEveryoneHasChosen) {
  match_join(1);
  start();
  EXPECT_EQ(play(0, "RRUB"), 0) << "player 2 has not chosen yet";
  EXPECT_EQ(select_chosen_kind(0), 8);
  EXPECT_EQ(sfx().back(), SFX_CONFIRM);
  EXPECT_EQ(play(1, "LLLB"), 1);  // random cell, 11, 10
  EXPECT_EQ(select_chosen_kind(1), 10);
  EXPECT_EQ(selected_kind(1), 10);
}

TEST_F(SelectTest, ChosenSlotIgnoresItsButtons) {
  start();
  play(0, "RB");
  input->buttons[0][RIGHT].down = 1;
  select_input();
  EXPECT_EQ(select_slot(0).cell, 1);
}

// Positions of the generator where the random cell's first draw gives 12, and the toss after it.
struct RandomCase {
  int toss;        // the second draw random_below(2)
  int draws_used;  // outputs of the generator the confirmation takes
};

class SelectRandomTest : public SelectTest, public ::testing::WithParamInterface<RandomCase> {};

// Skips outputs until the next draw of 13 gives 12 and the toss after it gives want_toss;
// returns how many outputs to skip from the seed.
int skip_to_twelve(int want_toss) {
  for (int skip = 0; skip < 100000; skip++) {
    seed_random();
    for (int i = 0; i < skip; i++) random_u32();
    if (random_below(13) == 12 && random_below(2) == want_toss) return skip;
  }
  return -1;
}

TEST_P(SelectRandomTest, TwelveIsKeptOnlyOnTheSecondToss) {
  const RandomCase& c = GetParam();
  start();
  play(0, "L");
  const int skip = skip_to_twelve(c.toss);
  ASSERT_GE(skip, 0);
  // The expected kind, and what the generator gives next, from an untouched replay.
  seed_random();
  for (int i = 0; i < skip + 2; i++) random_u32();
  const int redraw = random_below(13);
  seed_random();
  for (int i = 0; i < skip + c.draws_used; i++) random_u32();
  const uint32_t next = random_u32();

  seed_random();
  for (int i = 0; i < skip; i++) random_u32();
  select_confirm(0);
  EXPECT_EQ(select_chosen_kind(0), c.toss == 1 ? 12 : redraw);
  EXPECT_EQ(random_u32(), next) << "the confirmation used " << c.draws_used << " draws";
}

INSTANTIATE_TEST_SUITE_P(Draws, SelectRandomTest,
                         ::testing::Values(RandomCase{1, 2}, RandomCase{0, 3}));

TEST_F(SelectTest, RandomCellGivesEveryKindAndOnlyThose) {
  start();
  play(0, "RRRRRR");
  std::array<int, 13> seen{};
  for (int i = 0; i < 3000; i++) {
    select_confirm(0);
    const int k = select_chosen_kind(0);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 12);
    seen[k]++;
  }
  for (int k = 0; k < 13; k++) EXPECT_GT(seen[k], 0) << "kind " << k;
  // 12 comes with probability 1/26 + 1/338 (about 123 of 3000), the others about 221 each.
  EXPECT_LT(seen[12], seen[0]);
}

TEST_F(SelectTest, AnOrdinaryCellDrawsNothing) {
  start();
  play(0, "RR");
  seed_random();
  select_confirm(0);
  const uint32_t after = random_u32();
  seed_random();
  EXPECT_EQ(after, random_u32());
}

// --- Countdown -----------------------------------------------------------------------------

TEST_F(SelectTest, SecondsLastSixtyOneFramesAndTimeOutTakesTheCursor) {
  start();
  for (int i = 0; i < 61; i++) ASSERT_EQ(select_frame(), 0);
  EXPECT_EQ(select_seconds(), 19);
  EXPECT_EQ(select_frame_counter(), 0);
  for (int i = 61; i < 21 * 61 - 1; i++) ASSERT_EQ(select_frame(), 0) << "frame " << i;
  EXPECT_EQ(select_seconds(), 0);
  EXPECT_EQ(select_frame(), 1);
  EXPECT_EQ(select_slot(0).chosen, 1);
  EXPECT_EQ(select_chosen_kind(0), 0) << "a cursor that never moved takes kind 0";
  for (int id : sfx()) EXPECT_NE(id, SFX_CONFIRM) << "the time-out confirms silently";
}

TEST_F(SelectTest, TimeOutConfirmsEveryActiveSlotAgain) {
  match_join(1);
  start();
  play(0, "RRRB");
  play(1, "D");
  for (int i = 0; i < 21 * 61 - 1; i++) ASSERT_EQ(select_frame(), 0);
  EXPECT_EQ(select_frame(), 1);
  EXPECT_EQ(select_chosen_kind(0), 3);
  EXPECT_EQ(select_chosen_kind(1), 6);
}

TEST_F(SelectTest, NewcomerRestartsTheCountdownForEveryone) {
  credit_set_free_play(1);
  start();
  for (int i = 0; i < 17 * 61 + 5; i++) select_frame();
  EXPECT_EQ(select_seconds(), 3);
  input->buttons[1][START].down = 1;
  EXPECT_EQ(select_input(), 0) << "the newcomer has still to choose";
  EXPECT_EQ(player_slot_active(1), 1);
  EXPECT_EQ(select_seconds(), 20);
  EXPECT_EQ(select_frame_counter(), 0);
  EXPECT_EQ(select_slot(1).cell, 0);
}

TEST_F(SelectTest, StartWithoutACreditChangesNothing) {
  start();
  for (int i = 0; i < 100; i++) select_frame();
  input->buttons[1][START].down = 1;
  select_input();
  EXPECT_EQ(player_slot_active(1), 0);
  EXPECT_EQ(select_seconds(), 19);
}

TEST_F(SelectTest, InputFromTheButtonTableMovesOncePerPress) {
  start();
  input->buttons[0][RIGHT].down = 1;
  select_input();
  select_input();
  EXPECT_EQ(select_slot(0).cell, 1) << "a held button moves once";
  input->buttons[0][RIGHT].down = 0;
  select_input();
  input->buttons[0][RIGHT].down = 1;
  select_input();
  EXPECT_EQ(select_slot(0).cell, 2);
  input->buttons[0][BUTTON1].down = 1;
  EXPECT_EQ(select_input(), 1);
  EXPECT_EQ(select_chosen_kind(0), 2);
}

// --- Skipping ------------------------------------------------------------------------------

TEST_F(SelectTest, LoneWinnerKeepsTheCharacter) {
  start();
  play(0, "RRB");
  player_record(0)->matches_won = 1;
  EXPECT_EQ(select_setup(), 0);
  EXPECT_EQ(select_chosen_kind(0), 2);
  match_join(0);  // a continue joins again with no matches won
  EXPECT_EQ(select_setup(), 1);
  EXPECT_EQ(select_chosen_kind(0), -1);
}

TEST_F(SelectTest, TwoPlayersChooseAgainAfterAWin) {
  match_join(1);
  player_record(0)->matches_won = 2;
  EXPECT_EQ(select_setup(), 1);
}

// --- Bars ----------------------------------------------------------------------------------

TEST_F(SelectTest, BarLengthsAreValueTimesEightyOverTheMaximum) {
  EXPECT_EQ(select_bar_length(0, 80), 64);
  EXPECT_EQ(select_bar_length(1, 176), 35);
  EXPECT_EQ(select_bar_length(2, 4), 0);
  EXPECT_EQ(select_bar_length(5, 100), 80);
  EXPECT_EQ(select_stat(1, 3), 80);
  EXPECT_EQ(select_stat(12, 0), 100);
}

TEST_F(SelectTest, BarsGrowFromZeroAndSettleOnTheKindsValues) {
  start();
  for (int i = 0; i < SELECT_BARS; i++) EXPECT_EQ(select_slot(0).bars[i].shown, 0);
  select_frame();
  EXPECT_GT(select_slot(0).bars[1].shown, 0);
  for (int f = 0; f < 29; f++) select_frame();
  for (int i = 0; i < SELECT_BARS; i++) {
    EXPECT_NEAR(select_slot(0).bars[i].shown, select_stat(0, i), 1) << "bar " << i;
    EXPECT_EQ(select_slot(0).bars[i].steps_left, 0);
  }
  // Moving on eases from the shown values toward the next character's.
  select_move(0, 1);
  select_frame();
  EXPECT_LT(select_slot(0).bars[1].shown, select_stat(1, 1));
  EXPECT_GT(select_slot(0).bars[1].shown, select_stat(0, 1));
}

TEST_F(SelectTest, RandomCellFlipsThroughEveryCharacter) {
  start();
  play(0, "L");
  const int first = select_slot(0).preview;
  select_frame();
  EXPECT_EQ(select_slot(0).preview, (first + 1) % 12);
  for (int i = 0; i < 11; i++) select_frame();
  EXPECT_EQ(select_slot(0).preview, first);
}

// Drawing on a software renderer: the bars are the leftmost columns of the bar picture, slot 0
// growing right from x 60 and slot 1 growing left from x 260.
TEST_F(SelectTest, BarsAreDrawnFromTheirEdges) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  gfx_set_renderer(renderer);
  match_join(1);
  start();
  play(1, "DRRRRR");  // slot 1 on cell 11
  for (int f = 0; f < 40; f++) select_frame();

  IcsImage bar;
  IcsFrame frame;
  frame.width = 80;
  frame.height = 6;
  frame.pixels.assign(80 * 6, 0xFFFFFFFF);
  bar.frames.push_back(frame);
  std::vector<uint8_t> bytes = ics_write(bar, ICS_ROWS_RAW);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  ASSERT_NE(gfx_read_picture(renderer, rw, SELECT_STAT_BAR, 0), nullptr);
  SDL_RWclose(rw);

  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  select_frame();
  SDL_RenderPresent(renderer);
  auto lit = [&](int x, int y) {
    const auto* row = static_cast<const uint32_t*>(target->pixels) + y * target->pitch / 4;
    return (row[x] & 0xFFFFFF) == 0xFFFFFF;
  };
  // Slot 0, kind 0: defence 80 gives 64 pixels; slot 1, kind 11: move points 256 gives 51.
  const int n0 = select_bar_length(0, select_slot(0).bars[0].shown);
  const int n1 = select_bar_length(1, select_slot(1).bars[1].shown);
  EXPECT_EQ(n0, 64);
  EXPECT_EQ(n1, 51);
  EXPECT_TRUE(lit(60, 160));
  EXPECT_TRUE(lit(60 + n0 - 1, 165));
  EXPECT_FALSE(lit(60 + n0, 160));
  EXPECT_FALSE(lit(59, 160));
  EXPECT_TRUE(lit(259, 170));
  EXPECT_TRUE(lit(260 - n1, 170));
  EXPECT_FALSE(lit(259 - n1, 170));
  EXPECT_FALSE(lit(260, 170));
  EXPECT_FALSE(lit(60, 166)) << "a bar is the picture's height";

  gfx_release_all();
  gfx_set_renderer(nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// --- selected_kind -------------------------------------------------------------------------

struct CpuKindCase {
  int stage;
  int player_kind;
  int cpu_kind;
};

class CpuKindTest : public SelectTest, public ::testing::WithParamInterface<CpuKindCase> {};

TEST_P(CpuKindTest, StagesBringEveryKindButThePlayers) {
  const CpuKindCase& c = GetParam();
  match_set_stage(c.stage);
  player_tank(0)->kind = c.player_kind;
  EXPECT_EQ(selected_kind(CPU_SLOT), c.cpu_kind);
}

INSTANTIATE_TEST_SUITE_P(ByStage, CpuKindTest,
                         ::testing::Values(CpuKindCase{1, 0, 1}, CpuKindCase{1, 3, 0},
                                           CpuKindCase{12, 12, 11}, CpuKindCase{12, 5, 12},
                                           CpuKindCase{5, 4, 5}, CpuKindCase{5, 5, 4},
                                           CpuKindCase{5, 12, 4}));

TEST_F(SelectTest, CpuKindFollowsTheOnlyHumanOrIsNone) {
  match_set_stage(2);
  player_set_slot_active(0, 0);
  EXPECT_EQ(selected_kind(CPU_SLOT), -1);
  match_join(1);
  player_tank(1)->kind = 0;
  EXPECT_EQ(selected_kind(CPU_SLOT), 2);
  player_tank(1)->kind = 7;
  EXPECT_EQ(selected_kind(CPU_SLOT), 1);
}

TEST_F(SelectTest, HumanKindByMode) {
  start();
  play(0, "RRRB");
  EXPECT_EQ(selected_kind(0), 3);
  EXPECT_EQ(selected_kind(1), -1) << "nobody chose for slot 1";
  EXPECT_EQ(selected_kind(3), -1);
  EXPECT_EQ(selected_kind(-1), -1);
  mode_set_howto_active(1);
  EXPECT_EQ(selected_kind(0), 0);
  mode_set_howto_active(0);
  mode_set_demo_active(1);
  seed_random();
  const int expected = random_below(13);
  seed_random();
  EXPECT_EQ(selected_kind(0), expected);
  mode_set_demo_active(0);
}

}  // namespace

// --- The whole scene on a scripted keyboard (no window: presenting returns at once) --------

class SelectSceneTest : public SelectTest {
 protected:
  void SetUp() override {
    scripted_keyboard_install();
    SelectTest::SetUp();
  }
  void TearDown() override {
    SelectTest::TearDown();
    scripted_keyboard_remove();
  }
};

TEST_F(SelectSceneTest, PlayerMovesAndConfirms) {
  taps = {{SDL_SCANCODE_RIGHT, 0}, {SDL_SCANCODE_RIGHT, 2}, {SDL_SCANCODE_A, 4}};
  EXPECT_EQ(scene_select(), 1);
  EXPECT_EQ(polls, 5);
  EXPECT_EQ(selected_kind(0), 2);
}

TEST_F(SelectSceneTest, TimeOutEndsTheScene) {
  EXPECT_EQ(scene_select(), 1);
  EXPECT_EQ(polls, 21 * 61 - 1);
  EXPECT_EQ(selected_kind(0), 0);
}

TEST_F(SelectSceneTest, SecondPlayerJoinsAndBothChoose) {
  credit_set_free_play(1);
  // Player 2 joins with START, player 1 confirms, player 2 goes LEFT twice and confirms.
  taps = {{SDL_SCANCODE_2, 10},
          {SDL_SCANCODE_A, 20},
          {SDL_SCANCODE_KP_4, 22},
          {SDL_SCANCODE_KP_4, 24},
          {SDL_SCANCODE_KP_1, 26}};
  EXPECT_EQ(scene_select(), 1);
  EXPECT_EQ(polls, 27);
  EXPECT_EQ(player_slot_active(1), 1);
  EXPECT_EQ(selected_kind(0), 0);
  EXPECT_EQ(selected_kind(1), 11) << "LEFT twice from cell 0: the random cell, then cell 11";
}
