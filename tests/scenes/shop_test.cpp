// Item shop: buying, selling and the exit cell, the cursor's moves on both lists, the money
// digits, the panels that hold the controls back, the countdown, a newcomer's interruption,
// and the hand-over of items and money at the match's start.
#include "scenes/shop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/res.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "core/mode.h"
#include "core/platform.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "scenes/shop_art.h"
#include "tests/support/archive.h"
#include "tests/support/keys.h"

namespace {

// Sound id logged once for each cursor move, list switch included, as WrapsWithinItsList checks.
constexpr int SFX_MOVE = 259;
// Sound id logged for a purchase and for taking the exit; selling never logs it.
constexpr int SFX_BUY = 260;
// Bit masks in the form shop_slot_input takes: bit n set means button n is pressed.
constexpr int B1 = 1 << BUTTON1;
constexpr int B2 = 1 << BUTTON2;

class ShopTest : public ::testing::Test {
 protected:
  // Every test starts at stage 1 with only slot 0 joined, no demo or how-to mode and credits
  // required. The ASSERT ends SetUp early if the input state can't be created.
  void SetUp() override {
    input = inp_create(nullptr);
    ASSERT_NE(input, nullptr);
    seed_random();
    player_reset_slots();
    match_set_stage(1);
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    credits_reset();
    credit_set_free_play(0);
    snd_set_game_sound(1);
    match_join(0);
  }
  // Slots 0 and 1 are turned off again because several tests join slot 1 or a newcomer activates
  // it.
  void TearDown() override {
    inp_destroy();
    player_set_slot_active(0, 0);
    player_set_slot_active(1, 0);
    credit_set_free_play(0);
  }

  // Set-up, then the frames that slide the panels in.
  void open_shop() {
    // The panels take 24 frames to slide in, and controls are ignored until then. Clearing the
    // sound log afterwards leaves only the sounds of the test's own presses.
    shop_setup();
    for (int i = 0; i < 24; i++) ASSERT_EQ(shop_frame(), 0);
    ASSERT_EQ(shop_panels_done(), 1);
    snd_sfx_log_clear();
  }
  // Fresh presses of one slot: a string of L, R, U, D, 1 (BUTTON1) and 2 (BUTTON2).
  static int play(int slot, const std::string& presses) {
    // An empty string makes no call and reports that the scene goes on.
    int result = SHOP_GOES_ON;
    for (char c : presses) {
      int bits = 0;
      switch (c) {
        case 'L':
          bits = 1 << LEFT;
          break;
        case 'R':
          bits = 1 << RIGHT;
          break;
        case 'U':
          bits = 1 << UP;
          break;
        case 'D':
          bits = 1 << DOWN;
          break;
        case '1':
          bits = B1;
          break;
        case '2':
          bits = B2;
          break;
        // Any other character sends an empty bit set, which still counts as one call.
        default:
          break;
      }
      // Each character is one separate call with a single bit, so "RR1" is three fresh presses and
      // not one combined press. Only the last result is returned.
      result = shop_slot_input(slot, bits);
    }
    return result;
  }
  static std::vector<int> sfx() {
    int n = 0;
    const int* ids = snd_sfx_log(&n);
    // Copies the log so that clearing it later can't change what the caller holds.
    return std::vector<int>(ids, ids + n);
  }
  static std::array<int32_t, 4> items(std::initializer_list<int32_t> list) {
    // -1 marks an empty owned place. Up to four given values fill the places from 0 in order.
    std::array<int32_t, 4> a = {-1, -1, -1, -1};
    int i = 0;
    for (int32_t v : list) a[i++] = v;
    return a;
  }

  InputState* input = nullptr;
};

// --- Buying and selling --------------------------------------------------------------------

TEST_F(ShopTest, TenThousandBuysTwoDearItemsAndACheapOne) {
  open_shop();
  EXPECT_EQ(shop_slot(0).money, 10000);
  play(0, "R1");     // item 1, 4000
  play(0, "RRR1");   // item 4, 4000
  play(0, "LLLL1");  // item 0, 2000
  EXPECT_EQ(shop_slot(0).owned, items({1, 4, 0}));
  EXPECT_EQ(shop_slot(0).money, 0);
  // Placing the cursor on the exit depends on the failed purchase: a successful buy with a free
  // place left keeps the cursor on its cell.
  EXPECT_EQ(shop_slot(0).index, 0) << "the list still has a place";
  // Cell 2 costs 3000 with 0 left, so the buy fails and the cursor jumps to the exit cell. The
  // owned list is unchanged and the description is cleared.
  play(0, "RR1");
  EXPECT_EQ(shop_slot(0).index, SHOP_EXIT) << "too little money points to the exit";
  EXPECT_EQ(shop_slot(0).money, 0);
  EXPECT_EQ(shop_slot(0).owned, items({1, 4, 0}));
  EXPECT_EQ(shop_slot(0).description, 0u);
}

TEST_F(ShopTest, TheFourthItemMovesTheCursorToTheExit) {
  open_shop();
  play(0, "1");
  play(0, "1");
  play(0, "1");
  EXPECT_EQ(shop_slot(0).index, 0);
  play(0, "1");
  // Four buys of item 0 at 2000 leave 10000 - 8000 = 2000. The list is full, so the cursor is sent
  // to the exit.
  EXPECT_EQ(shop_slot(0).owned, items({0, 0, 0, 0}));
  EXPECT_EQ(shop_slot(0).money, 2000);
  EXPECT_EQ(shop_slot(0).index, SHOP_EXIT);
  EXPECT_EQ(shop_slot(0).cursor_x, SHOP_GRID[SHOP_EXIT].x);
  // Eleven LEFTs step from cell 11 down to cell 0, one cell per press.
  play(0, "LLLLLLLLLLL1");  // back to cell 0 with money left but no place
  EXPECT_EQ(shop_slot(0).index, SHOP_EXIT);
  EXPECT_EQ(shop_slot(0).money, 2000);
}

TEST_F(ShopTest, SellingRefundsTheFullPriceAndFreesThePlace) {
  open_shop();
  play(0, "RR1");  // item 2, 3000
  play(0, "R1");   // item 3, 3000
  // 10000 - 3000 - 3000 = 4000.
  EXPECT_EQ(shop_slot(0).money, 4000);
  play(0, "2");  // to the owned list, place 0
  EXPECT_EQ(shop_slot(0).list, SHOP_LIST_OWNED);
  snd_sfx_log_clear();
  play(0, "1");
  EXPECT_EQ(shop_slot(0).owned, items({-1, 3}));
  EXPECT_EQ(shop_slot(0).money, 7000);
  // The refund of 3000 brings the money back to 7000. Digits are stored units first, so index 3
  // (the thousands) holds 7.
  EXPECT_EQ(shop_slot(0).money_digits[3], MONEY_DIGITS[7]);
  play(0, "1");  // the place is empty now: nothing happens
  EXPECT_EQ(shop_slot(0).money, 7000);
  for (int id : sfx()) EXPECT_NE(id, SFX_BUY) << "selling makes no buying sound";
  play(0, "21");  // back on the grid at cell 0: item 0 goes into the first empty place
  EXPECT_EQ(shop_slot(0).owned, items({0, 3}));
}

TEST_F(ShopTest, ExitFinishesAndTheSceneEndsWhenEveryoneHas) {
  match_join(1);
  open_shop();
  EXPECT_EQ(play(0, "LU1"), SHOP_GOES_ON);  // LEFT from 0 is the exit cell 11; UP goes to 8
  EXPECT_EQ(shop_slot(0).finished, 0);
  EXPECT_EQ(play(0, "D1"), SHOP_GOES_ON);
  EXPECT_EQ(shop_slot(0).finished, 1);
  EXPECT_EQ(sfx().back(), SFX_BUY);
  EXPECT_EQ(play(1, "L1"), SHOP_DONE);
}

TEST_F(ShopTest, FinishedAndInactiveSlotsIgnoreTheirButtons) {
  open_shop();
  // Slot 1 never joined, so its held BUTTON1 is ignored here and in every later call.
  input->buttons[1][BUTTON1].down = 1;
  EXPECT_EQ(shop_input(), SHOP_GOES_ON);
  // LEFT from cell 0 reaches the exit cell 11. It is released before BUTTON1 goes down, so the
  // third call sees only the new button.
  input->buttons[0][LEFT].down = 1;
  shop_input();
  input->buttons[0][LEFT].down = 0;
  shop_input();
  input->buttons[0][BUTTON1].down = 1;
  EXPECT_EQ(shop_input(), SHOP_DONE) << "the only player took the exit";
  input->buttons[0][BUTTON1].down = 0;
  // Once finished, the slot's moves are ignored and the cursor stays on the exit.
  input->buttons[0][RIGHT].down = 1;
  shop_input();
  EXPECT_EQ(shop_slot(0).index, SHOP_EXIT);
}

// --- Cursor moves --------------------------------------------------------------------------

struct ShopMoveCase {
  // The expected list is 0 for the item grid and 1 for the owned places.
  const char* presses;
  int list;
  int index;
};

class ShopMoveTest : public ShopTest, public ::testing::WithParamInterface<ShopMoveCase> {};

TEST_P(ShopMoveTest, WrapsWithinItsList) {
  const ShopMoveCase& c = GetParam();
  open_shop();
  play(0, c.presses);
  EXPECT_EQ(shop_slot(0).list, c.list) << c.presses;
  EXPECT_EQ(shop_slot(0).index, c.index) << c.presses;
  // The expected position comes from the grid cell, or from player 0's owned place when the case
  // ends on the owned list.
  const auto& pos = c.list == SHOP_LIST_GRID ? SHOP_GRID[c.index]
                                             : ShopCell{SHOP_OWNED_PLACES[0][c.index].x,
                                                        SHOP_OWNED_PLACES[0][c.index].y};
  EXPECT_EQ(shop_slot(0).cursor_x, pos.x);
  EXPECT_EQ(shop_slot(0).cursor_y, pos.y);
  // One SFX_MOVE for each press, switching lists included.
  EXPECT_EQ(sfx(), std::vector<int>(std::string(c.presses).size(), SFX_MOVE));
}

// The grid has 12 cells: LEFT and RIGHT step by 1 and UP and DOWN by 3, all modulo 12. For
// example, "RU" is 1 - 3 = 10 and "LD" is 11 + 3 = 2. The owned list has 4 places: LEFT and RIGHT
// step by 1 and UP and DOWN by 2, modulo 4. BUTTON2 moves between the lists and always returns to
// grid cell 0.
INSTANTIATE_TEST_SUITE_P(Moves, ShopMoveTest,
                         ::testing::Values(ShopMoveCase{"RU", 0, 10}, ShopMoveCase{"LD", 0, 2},
                                           ShopMoveCase{"L", 0, 11}, ShopMoveCase{"LR", 0, 0},
                                           ShopMoveCase{"DDD", 0, 9}, ShopMoveCase{"DDDD", 0, 0},
                                           ShopMoveCase{"2", 1, 0}, ShopMoveCase{"2L", 1, 3},
                                           ShopMoveCase{"2U", 1, 2}, ShopMoveCase{"2DD", 1, 0},
                                           ShopMoveCase{"2RRRR", 1, 0},
                                           ShopMoveCase{"2RD2", 0, 0}));

TEST_F(ShopTest, DescriptionFollowsTheCursor) {
  player_tank(0)->items[0] = 5;
  open_shop();
  EXPECT_EQ(shop_slot(0).description, SHOP_DESCRIPTIONS[0]);
  // RR then D is 2 + 3 = cell 5.
  play(0, "RRD");
  EXPECT_EQ(shop_slot(0).description, SHOP_DESCRIPTIONS[5]);
  play(0, "2");
  EXPECT_EQ(shop_slot(0).description, SHOP_DESCRIPTIONS[5]) << "owned place 0 holds item 5";
  play(0, "R");
  EXPECT_EQ(shop_slot(0).description, 0u) << "an empty place describes nothing";
}

TEST_F(ShopTest, SetUpStartsOnTheGridEvenAfterTheOwnedList) {
  player_tank(0)->items[0] = 7;
  open_shop();
  // Leaves the cursor on owned place 1, so the second set-up has a non-default position to reset.
  play(0, "2R");
  open_shop();
  EXPECT_EQ(shop_slot(0).list, SHOP_LIST_GRID);
  EXPECT_EQ(shop_slot(0).index, 0);
  EXPECT_EQ(shop_slot(0).description, SHOP_DESCRIPTIONS[0]);
}

TEST_F(ShopTest, SetUpTakesTheScoreAndTheTanksItems) {
  // The money is the record's score. The owned places copy the tank's items, gaps included.
  player_record(0)->score = 12345;
  player_tank(0)->items[0] = 3;
  player_tank(0)->items[2] = 9;
  open_shop();
  EXPECT_EQ(shop_slot(0).money, 12345);
  EXPECT_EQ(shop_slot(0).owned, (std::array<int32_t, 4>{3, -1, 9, -1}));
  play(0, "1");
  // The new item fills the first empty place (1), not the end of the list.
  EXPECT_EQ(shop_slot(0).owned, (std::array<int32_t, 4>{3, 0, 9, -1}));
}

// --- Money digits --------------------------------------------------------------------------

struct DigitsCase {
  int32_t money;
  // Every case's digits end with the mark; places after the mark are expected to be zero.
  std::vector<int> digits;  // units first; the mark follows
};

class MoneyDigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(MoneyDigitsTest, UnitsFirstThenTheMark) {
  const DigitsCase& c = GetParam();
  std::array<ResId, SHOP_MONEY_DIGITS> got;
  // The filler shows any entry that shop_money_digits leaves unwritten. The want array starts all
  // zero, so places after the mark must be cleared.
  got.fill(0xDEAD);
  shop_money_digits(c.money, got);
  std::array<ResId, SHOP_MONEY_DIGITS> want{};
  size_t k = 0;
  for (int d : c.digits) want[k++] = MONEY_DIGITS[d];
  want[k] = MONEY_MARK;
  EXPECT_EQ(got, want) << c.money;
}

INSTANTIATE_TEST_SUITE_P(Money, MoneyDigitsTest,
                         ::testing::Values(DigitsCase{0, {0}}, DigitsCase{7000, {0, 0, 0, 7}},
                                           DigitsCase{10, {0, 1}}, DigitsCase{9, {9}},
                                           DigitsCase{10000, {0, 0, 0, 0, 1}},
                                           DigitsCase{99999999, {9, 9, 9, 9, 9, 9, 9, 9}},
                                           DigitsCase{12345678, {8, 7, 6, 5, 4, 3, 2, 1}}));

TEST(MoneyDigits, NineDigitsLeaveTheOldOnes) {
  std::array<ResId, SHOP_MONEY_DIGITS> digits;
  shop_money_digits(42, digits);
  const auto before = digits;
  // Nine digits don't fit, so the array is left exactly as the call for 42 filled it.
  shop_money_digits(100000000, digits);
  EXPECT_EQ(digits, before);
}

// --- Panels, countdown, newcomers ----------------------------------------------------------

TEST_F(ShopTest, ControlsWaitForThePanels) {
  shop_setup();
  // RIGHT is held from the first frame on, so any input taken before the panels arrive would move
  // the cursor.
  input->buttons[0][RIGHT].down = 1;
  for (int i = 0; i < 23; i++) {
    ASSERT_EQ(shop_frame(), 0);
    EXPECT_EQ(shop_panels_done(), 0) << "frame " << i;
    EXPECT_EQ(shop_input(), SHOP_GOES_ON);
  }
  EXPECT_EQ(shop_slot(0).index, 0);
  // The countdown hasn't started either: it is still at 20 during the slide.
  EXPECT_EQ(shop_seconds(), 20);
  shop_frame();
  EXPECT_EQ(shop_panels_done(), 1);
  shop_input();
  EXPECT_EQ(shop_slot(0).index, 1) << "the held RIGHT counts once the panels are in";
}

TEST_F(ShopTest, TimeUpEndsTheSceneAndKeepsWhatWasBought) {
  shop_setup();
  // The 24 set-up frames include the first countdown tick.
  for (int i = 0; i < 24; i++) ASSERT_EQ(shop_frame(), 0);  // the last one is the first tick
  play(0, "R1");
  // Adds 1279 ticks to the first one, for 1280 ticks that don't end the scene. The countdown runs
  // 21 seconds of 61 ticks each, so the 1281st tick returns 1.
  for (int i = 1; i < 21 * 61 - 1; i++) ASSERT_EQ(shop_frame(), 0) << "tick " << i;
  EXPECT_EQ(shop_seconds(), 0);
  EXPECT_EQ(shop_frame(), 1);
  // Running out of time doesn't mark the slot finished, but its purchases still reach the tank.
  // Item 1 cost 4000, so 10000 - 4000 = 6000 goes back to the score.
  EXPECT_EQ(shop_slot(0).finished, 0);
  shop_apply_items(0);
  shop_apply_money();
  EXPECT_EQ(player_tank(0)->items[0], 1);
  EXPECT_EQ(player_tank(0)->items[1], -1);
  EXPECT_EQ(player_record(0)->score, 6000);
}

TEST_F(ShopTest, NewcomerEndsTheSceneWithZero) {
  credit_set_free_play(1);
  open_shop();
  // With free play on, START on the unjoined slot 1 activates it and ends the scene.
  input->buttons[1][START].down = 1;
  EXPECT_EQ(shop_input(), SHOP_NEWCOMER);
  EXPECT_EQ(player_slot_active(1), 1);
}

// Panels slide in by their own size over 23 frames, in steps that shrink by 7/8.
TEST_F(ShopTest, PanelsSlideInByTheirOwnSize) {
  // A 320×240 software target lets the panels be drawn without a window.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  gfx_set_renderer(renderer);
  std::map<uint32_t, std::vector<uint8_t>> entries;
  for (int i = 0; i < 4; i++) {
    // Each panel's picture is a solid block of that panel's width and height, so the slide
    // distances come from these sizes.
    entries[SHOP_PANELS[i].picture] = solid_picture(SHOP_PANEL_W[i], SHOP_PANEL_H[i], 0x808080);
  }
  ASSERT_TRUE(open_test_archive(entries));

  shop_setup();
  // Each panel starts off screen by its own size: panel 0 is 86 to the left, and panel 1 is 189
  // above.
  EXPECT_EQ(shop_panel(0).x, -86);
  EXPECT_EQ(shop_panel(1).y, -189);
  double d = 1.0;
  for (int i = 0; i < 22; i++) d *= 0.875;
  // d = (7/8)^22, and 8(1 - d) is the sum of 22 steps that each shrink by 7/8. So the first step
  // is chosen to cover the panel's size over those steps. Panel 3's step is negative because it
  // slides upward.
  EXPECT_DOUBLE_EQ(shop_panel(0).step_x, 86 / ((1 - d) * 8));
  EXPECT_DOUBLE_EQ(shop_panel(3).step_y, -48 / ((1 - d) * 8));
  for (int i = 0; i < 23; i++) shop_frame();
  // 23 steps cover a little more than the size: each panel ends within a pixel of home.
  EXPECT_EQ(shop_panel(0).x, 0);
  EXPECT_EQ(shop_panel(1).y, 1);
  EXPECT_EQ(shop_panel(2).x, 233);
  EXPECT_EQ(shop_panel(3).y, 181);
  EXPECT_EQ(shop_panel(3).x, 2);
  EXPECT_EQ(shop_panel(0).steps_left, 0);

  // The archive and graphics are released before the renderer, and the renderer before the surface
  // it draws on.
  res_close();
  gfx_release_all();
  gfx_set_renderer(nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// --- Hand-over -----------------------------------------------------------------------------

struct CpuItemsCase {
  int stage;
  std::array<int32_t, 4> items;
};

class CpuItemsTest : public ShopTest, public ::testing::WithParamInterface<CpuItemsCase> {};

TEST_P(CpuItemsTest, TheCpuCarriesItsStagesItems) {
  match_set_stage(GetParam().stage);
  // In the CPU slot the items come from the stage alone; no shop was opened.
  shop_apply_items(CPU_SLOT);
  for (int p = 0; p < 4; p++) EXPECT_EQ(player_tank(CPU_SLOT)->items[p], GetParam().items[p]);
}

// Stages missing from this list aren't checked here.
INSTANTIATE_TEST_SUITE_P(
    ByStage, CpuItemsTest,
    ::testing::Values(CpuItemsCase{1, {4, 3, -1, -1}}, CpuItemsCase{3, {1, 8, 3, -1}},
                      CpuItemsCase{4, {1, 2, -1, -1}}, CpuItemsCase{10, {1, 1, 1, -1}},
                      CpuItemsCase{11, {1, 1, 1, 1}}, CpuItemsCase{12, {2, 1, 3, 4}}));

TEST_F(ShopTest, DemonstrationsGetTheirOwnItems) {
  mode_set_demo_active(1);
  seed_random();
  std::array<int, 4> expected;
  // Reseeding with the same seed lets the test predict the four draws below 11 that
  // shop_apply_items makes.
  for (int& k : expected) k = random_below(11);
  seed_random();
  shop_apply_items(0);
  for (int p = 0; p < 4; p++) EXPECT_EQ(player_tank(0)->items[p], expected[p]);
  mode_set_demo_active(0);
  mode_set_howto_active(1);
  shop_apply_items(1);
  // How-to mode gives each place p the item p.
  for (int p = 0; p < 4; p++) EXPECT_EQ(player_tank(1)->items[p], p);
  mode_set_howto_active(0);
}

TEST_F(ShopTest, MoneyGoesBackOnlyToActiveHumans) {
  match_join(1);
  open_shop();
  play(0, "R1");
  play(1, "RRR1");
  // Slot 1's purchase is dropped because the slot is no longer active, and its score stays as set.
  player_set_slot_active(1, 0);
  player_record(1)->score = 555;
  shop_apply_money();
  EXPECT_EQ(player_record(0)->score, 6000);
  EXPECT_EQ(player_record(1)->score, 555);
}

}  // namespace

// --- The whole scene on a scripted keyboard (no window: presenting returns at once) --------

class ShopSceneTest : public ShopTest {
 protected:
  void SetUp() override {
    // The scripted keyboard goes in before the base SetUp creates the input state and comes out
    // after TearDown destroys it.
    scripted_keyboard_install();
    ShopTest::SetUp();
  }
  void TearDown() override {
    ShopTest::TearDown();
    scripted_keyboard_remove();
  }
};

TEST_F(ShopSceneTest, BuyThenLeaveByTheExit) {
  // The panels arrive in frame 23, whose input is the first to count.
  taps = {
      {SDL_SCANCODE_A, 22}, {SDL_SCANCODE_A, 23}, {SDL_SCANCODE_LEFT, 25}, {SDL_SCANCODE_A, 27}};
  EXPECT_EQ(scene_shop(), 1);
  // Polls 0 through 27: the scene ends in the poll that takes the exit.
  EXPECT_EQ(polls, 28);
  EXPECT_EQ(shop_slot(0).owned, items({0}));
  // Item 0 cost 2000, so 10000 - 2000 = 8000.
  EXPECT_EQ(shop_slot(0).money, 8000);
}

TEST_F(ShopSceneTest, TimeUpAfterTwentyOneSeconds) {
  EXPECT_EQ(scene_shop(), 1);
  // The countdown ticks from frame 23 on; its 1281st tick ends the scene before the poll.
  EXPECT_EQ(polls, 23 + 21 * 61 - 1);
}

TEST_F(ShopSceneTest, NewcomerSendsTheSequenceBack) {
  credit_set_free_play(1);
  // With free play on, the 2 key at poll 40 brings in player 2, and the scene returns 0.
  taps = {{SDL_SCANCODE_2, 40}};
  EXPECT_EQ(scene_shop(), 0);
  EXPECT_EQ(player_slot_active(1), 1);
}
