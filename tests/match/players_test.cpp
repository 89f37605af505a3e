// Player records: state changes and their round results, tank losses turned into wins and
// draws, the match winner's points, rank badges and joining; the join prompts and the overlays
// of the battle view (winner and draw banners, stars, prompts, centre emblem).
#include <gtest/gtest.h>

#include "cabinet/credits.h"
#include "core/mode.h"
#include "match/match.h"
#include "match/overlay_art.h"
#include "tests/support/match_fixture.h"

namespace {

using match_test::MatchWorld;

// Two players on flat ground, slot 0's tank a at x 300 and slot 1's tank b at x 900.
class PlayersTest : public MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    flat_ground(600);
    a = place(0, 0, 300, 1);
    b = place(1, 0, 900, 0);
  }
  TankRecord* a = nullptr;
  TankRecord* b = nullptr;
};

// Each end state rejects the change with 0 and keeps itself. An out-of-range slot such as 5 is
// also refused.
TEST_F(PlayersTest, AimingIsRefusedInTheEndStates) {
  for (int end : {PS_DEFEATED, PS_ROUND_WON, PS_DRAW}) {
    player_record(0)->state = end;
    EXPECT_EQ(player_set_state(0, PS_AIMING), 0);
    EXPECT_EQ(player_record(0)->state, end);
  }
  player_record(0)->state = PS_WAITING;
  EXPECT_EQ(player_set_state(0, PS_AIMING), 1);
  EXPECT_EQ(player_set_state(5, PS_AIMING), 0);
}

// Slot 0 starts at -227, just off the left edge for the 227-wide banner, with positive speed. The
// other slots start at 320 and move left. The image depends on the slot and on whether the CPU
// slot is active.
TEST_F(PlayersTest, RoundWinnerBannerBySlot) {
  struct Case {
    int slot, cpu_active, banner_x;
    ResId banner;
    int speed_sign;
  };
  const Case cases[] = {{0, 0, -227, 0xFDBDE450, 1},
                        {1, 0, 320, 0xFDBE2B98, -1},
                        {0, 1, -227, 0xFDBD92C0, 1},
                        {2, 1, 320, 0xFDBE72E0, -1}};
  for (const Case& c : cases) {
    player_set_slot_active(CPU_SLOT, c.cpu_active);
    PlayerRecord* p = player_record(c.slot);
    p->state = PS_WAITING;
    p->round_wins = 0;
    // The sound log is cleared first, so sfx_count sees only the sounds from this state change.
    snd_sfx_log_clear();
    player_set_state(c.slot, PS_ROUND_WON);
    EXPECT_EQ(p->round_wins, 1);
    EXPECT_EQ(p->star_blink, 150);
    EXPECT_EQ(p->banner_image, c.banner);
    EXPECT_EQ(p->banner_x, c.banner_x);
    EXPECT_EQ(p->banner_timer, 30);
    EXPECT_NEAR(p->banner_speed, c.speed_sign * 34.85, 0.01);
    EXPECT_EQ(sfx_count(276), c.slot == CPU_SLOT ? 1 : 0);
  }
}

// Losing the only tank returns 1 and ends the round: the turn request and the turn timer both
// stop.
TEST_F(PlayersTest, LosingTheLastTankGivesTheOtherSideTheRound) {
  EXPECT_EQ(tank_destroy(a), 1);
  EXPECT_TRUE(player_in_state(0, PS_DEFEATED));
  EXPECT_TRUE(player_in_state(1, PS_ROUND_WON));
  EXPECT_EQ(player_record(1)->round_wins, 1);
  EXPECT_EQ(turn_requested(), 0);
  EXPECT_EQ(turn_timer_running(), 0);
}

// The second loss returns 0 and both players end in a draw, each keeping one round win.
TEST_F(PlayersTest, BothTanksFallingFromOneShotIsADraw) {
  tank_destroy(a);
  EXPECT_EQ(tank_destroy(b), 0);
  EXPECT_TRUE(player_in_state(0, PS_DRAW));
  EXPECT_TRUE(player_in_state(1, PS_DRAW));
  EXPECT_EQ(player_record(0)->round_wins, 1);
  EXPECT_EQ(player_record(1)->round_wins, 1);
}

// Stage 3 with 40 on the round clock books 10000 points in total once the match is over. Dropping
// the CPU then advances stage and map to 4, frees the CPU slot and leaves it waiting.
TEST_F(PlayersTest, BeatingTheCpuBooksTimeAndStagePoints) {
  player_set_slot_active(1, 0);
  player_set_slot_active(CPU_SLOT, 1);
  match_set_stage(3);
  turn_set_round_clock(40);
  PlayerRecord* p = player_record(0);
  p->score = 0;
  p->round_wins = match_victories_to_win();
  EXPECT_EQ(match_over(), 1);
  EXPECT_EQ(p->score, 4000 + 6000);
  EXPECT_EQ(p->matches_won, 1);
  player_record(CPU_SLOT)->state = PS_DEFEATED;
  match_drop_losers();
  EXPECT_EQ(match_stage(), 4);
  EXPECT_EQ(match_map_id(), 4);
  EXPECT_EQ(player_slot_active(CPU_SLOT), 0);
  EXPECT_TRUE(player_in_state(CPU_SLOT, PS_WAITING));
}

// When both players reach the needed wins in a draw, everybody is defeated. After dropping losers,
// no human is left playing.
TEST_F(PlayersTest, FinalDrawDefeatsEveryone) {
  for (int s = 0; s < 2; s++) {
    player_record(s)->round_wins = match_victories_to_win();
    player_record(s)->state = PS_DRAW;
  }
  EXPECT_EQ(match_over(), 1);
  EXPECT_TRUE(player_in_state(0, PS_DEFEATED));
  EXPECT_TRUE(player_in_state(1, PS_DEFEATED));
  match_drop_losers();
  EXPECT_EQ(player_no_human_playing(), 1);
}

// One win short of match_victories_to_win keeps the match running.
TEST_F(PlayersTest, NoWinnerYetMeansTheMatchGoesOn) {
  player_record(0)->round_wins = match_victories_to_win() - 1;
  player_record(1)->round_wins = 0;
  EXPECT_EQ(match_over(), 0);
}

// The CPU's rank follows the stage table, with stages 1 and 2 both giving 0. A human asked for 12
// gets 9, and the stage is set back to 1 afterwards.
TEST_F(PlayersTest, RankLevels) {
  const int cpu_levels[] = {0, 0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9};
  for (int st = 1; st <= 12; st++) {
    match_set_stage(st);
    match_set_rank_level(CPU_SLOT, 0);
    EXPECT_EQ(player_record(CPU_SLOT)->rank_level, cpu_levels[st - 1]) << st;
  }
  match_set_rank_level(0, 12);
  EXPECT_EQ(player_record(0)->rank_level, 9);
  EXPECT_EQ(player_record(0)->rank_badge, 0xFDC0F3ACu);
  match_set_stage(1);
}

// A human join resets score to 10000, wins to 0 and items to -1. A CPU join keeps its wins and
// items when the round index is 1, but clears them when it is 0.
TEST_F(PlayersTest, JoiningResetsTheRecordButTheCpuKeepsItsWinsWithinAMatch) {
  PlayerRecord* p = player_record(0);
  p->score = 5;
  p->round_wins = 2;
  a->items[0] = 4;
  match_join(0);
  EXPECT_EQ(p->score, 10000);
  EXPECT_EQ(p->round_wins, 0);
  EXPECT_EQ(a->items[0], -1);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
  PlayerRecord* cpu = player_record(CPU_SLOT);
  cpu->round_wins = 1;
  cpu->tank.items[0] = 4;
  match_set_round_index(1);
  match_join(CPU_SLOT);
  EXPECT_EQ(cpu->round_wins, 1);
  EXPECT_EQ(cpu->tank.items[0], 4);
  match_set_round_index(0);
  match_join(CPU_SLOT);
  EXPECT_EQ(cpu->round_wins, 0);
}

// --- Join prompts ----------------------------------------------------------------------------

int service_held() {
  // Always reports the service switch as held, so the next coin poll books a service credit.
  return 1;
}

// A service credit goes through the coin poll; spending it goes through credit_consume. Both
// refresh the prompts of every slot.
TEST_F(PlayersTest, JoinPromptsFollowTheCreditsFreePlayAndTheDemonstrations) {
  // With free play off and no credit, slot 1 is prompted with no-credit. The service credit
  // switches every slot to the start prompt, and spending it switches back.
  credits_reset();
  credit_set_free_play(0);
  match_refresh_join_prompts();
  EXPECT_EQ(player_record(1)->prompt_image, PROMPT_NO_CREDIT_ID);
  credit_set_service_query(service_held);
  EXPECT_EQ(coin_poll(), 1);
  credit_set_service_query(nullptr);
  coin_poll();
  for (int s = 0; s < PLAYER_SLOTS; s++) EXPECT_EQ(player_record(s)->prompt_image, PROMPT_START_ID);
  EXPECT_EQ(credit_consume(), 1);
  EXPECT_EQ(player_record(0)->prompt_image, PROMPT_NO_CREDIT_ID);

  struct Case {
    int free, demo, howto;
    ResId prompt;
  };
  // Free play alone gives the free-play prompt. A demonstration or the how-to screen removes the
  // prompt, even while free play is on.
  const Case cases[] = {{1, 0, 0, PROMPT_FREE_PLAY_ID}, {0, 1, 0, 0}, {1, 0, 1, 0}};
  for (const Case& c : cases) {
    credit_set_free_play(c.free);
    mode_set_demo_active(c.demo);
    mode_set_howto_active(c.howto);
    match_refresh_join_prompts();
    EXPECT_EQ(player_record(0)->prompt_image, c.prompt);
  }
  credit_set_free_play(0);
}

// Over 160 frames, the empty slot 1's prompt at (224, 4) shows 78 times, i.e. 39 of every 80. Slot
// 0 is active, so (4, 4) stays black.
TEST_F(PlayersTest, AnEmptySlotsPromptShows39FramesOf80) {
  player_reset_slots();  // prompt places (4, 4) and (224, 4)
  player_set_slot_active(0, 1);
  player_record(0)->prompt_image = PROMPT_START_ID;
  player_record(1)->prompt_image = PROMPT_START_ID;
  solid(PROMPT_START_ID, 8, 8, 0x00FF00);
  int shown = 0;
  for (int f = 0; f < 160; f++) {
    frame([] { match_update_overlays(); });
    shown += pixel(224, 4) == 0x00FF00;
  }
  EXPECT_EQ(shown, 78);
  EXPECT_EQ(pixel(4, 4), 0u);  // slot 0 plays: no prompt
}

// --- Banners ---------------------------------------------------------------------------------

TEST_F(PlayersTest, WinnerBannerSlides29FramesAndTheRoundEnds291FramesAfterTheWin) {
  solid(WINNER_BANNER_SLOT0, 227, 44, 0xFFFF00);
  tank_destroy(b);
  PlayerRecord* p = player_record(0);
  int moves = 0;
  int frames = 0;
  double last_x = p->banner_xf;
  for (;;) {
    frames++;
    int drawn_at = p->banner_x;
    clear_screen();
    int going = match_update_overlays();
    read_screen();
    if (!going) break;
    ASSERT_LE(frames, 400);
    if (drawn_at >= 0) {
      EXPECT_EQ(pixel(drawn_at, 50), 0xFFFF00u) << frames;
    }
    if (p->banner_xf != last_x) moves++;
    last_x = p->banner_xf;
  }
  EXPECT_EQ(frames, 291);
  EXPECT_EQ(moves, 29);
  EXPECT_NEAR(p->banner_x, 46, 1);  // about 273 pixels from -227
}

// Copying b into the CPU record and pointing its owner back makes the CPU the side that wins when
// a falls. Its banner mirrors slot 0's and stops near 320 - 273 = 47.
TEST_F(PlayersTest, CpuBannerComesFromTheRight) {
  player_set_slot_active(1, 0);
  player_set_slot_active(CPU_SLOT, 1);
  PlayerRecord* cpu = player_record(CPU_SLOT);
  cpu->tank = *b;
  cpu->tank.owner = cpu;
  tank_destroy(a);
  ASSERT_TRUE(player_in_state(CPU_SLOT, PS_ROUND_WON));
  for (int f = 0; f < 40; f++) match_update_overlays();
  EXPECT_NEAR(cpu->banner_x, 320 - 273, 1);
}

TEST_F(PlayersTest, ADrawFromOneShotGivesBothAWinAndTheBannerStays90Frames) {
  solid(DRAW_BANNER, 226, 44, 0x00FFFF);
  // Two weak tanks side by side; one shell between them destroys both.
  a = place(0, 0, 595, 1);
  // Both tanks sit 5 pixels from the shell's x of 600, inside its 24-pixel blast. With 10 hit
  // points each, the 240 damage destroys both in one explosion.
  b = place(1, 0, 605, 0);
  a->hp = b->hp = 10;
  ShellRecord s{};
  s.kind = 0;
  s.item_in_use = -1;
  s.x = s.prev_x = 600;
  s.y = s.prev_y = 599;
  s.owner = a;
  s.damage = 240;
  s.blast_radius = 24;
  s.crater_depth = 16;
  s.hits_left = 1;
  explosion_explode_shell(&s);
  // The first loss made slot 1 the provisional winner; the second took that win back.
  EXPECT_TRUE(player_in_state(0, PS_DRAW));
  EXPECT_TRUE(player_in_state(1, PS_DRAW));
  EXPECT_EQ(player_record(0)->round_wins, 1);
  EXPECT_EQ(player_record(1)->round_wins, 1);
  int frames = 0;
  for (;;) {
    frames++;
    clear_screen();
    int going = match_update_overlays();
    read_screen();
    if (!going) break;
    ASSERT_LE(frames, 200);
    EXPECT_EQ(pixel(47, 60), 0x00FFFFu);
  }
  // The draw banner holds at (47, 60) on every frame until the overlays report done after 90
  // frames.
  EXPECT_EQ(frames, 90);  // two players count the shared 180 frames down
}

// --- Stars and the centre emblem ---------------------------------------------------------------

class StarsTest : public PlayersTest {
 protected:
  // Star places and the emblem become solid colours, and each slot's round setup fixes where its
  // stars go before the tanks are initialised.
  void SetUp() override {
    PlayersTest::SetUp();
    solid(STAR_FULL, 11, 11, 0xFFFFFF);
    solid(STAR_EMPTY, 11, 11, 0x404040);
    solid(CENTRE_EMBLEM, 30, 14, 0xFF00FF);
    for (int s = 0; s < 2; s++) {
      match_round_setup(s);
      tank_init(player_tank(s), 0);
    }
  }
};

// Slot 0's places are at 131 and 119 and slot 1's at 179 and 191, with the emblem at 145. Slot 0's
// first star blinks between empty and full while the counter runs down from 150.
TEST_F(StarsTest, TwoOfThreeShowsTwoPlacesPerSideAndTheNewestStarBlinks) {
  set_victories(2);
  tank_destroy(b);  // slot 0 takes the round: its first star blinks for 150 frames
  int blinked = 0;
  for (int f = 0; f < 150; f++) {
    frame([] { match_update_overlays(); });
    EXPECT_EQ(pixel(119, 5), 0x404040u);  // slot 0's second place, empty
    EXPECT_EQ(pixel(179, 5), 0x404040u);  // slot 1's places
    EXPECT_EQ(pixel(191, 5), 0x404040u);
    EXPECT_EQ(pixel(145, 4), 0xFF00FFu);
    blinked += pixel(131, 5) == 0x404040u;
  }
  // Bit 4 of the counts 149..0: 64..79, 96..111, 128..143 and 16..31, 48..63 and so on.
  EXPECT_EQ(blinked, 64 + 6);
  // Once the blink count is used up, the won place shows a full star for good.
  frame([] { match_update_overlays(); });
  EXPECT_EQ(pixel(131, 5), 0xFFFFFFu);
}

// When a single win ends the match, neither star places nor the centre emblem are drawn.
TEST_F(StarsTest, OneWinNeededShowsNoStarsAndNoEmblem) {
  set_victories(1);
  player_record(0)->round_wins = 1;
  frame([] { match_update_overlays(); });
  EXPECT_EQ(pixel(131, 5), 0u);
  EXPECT_EQ(pixel(145, 4), 0u);
}

TEST_F(StarsTest, TheCentreEmblemBlinksInSixteenFrameSteps) {
  set_victories(3);
  player_set_centre_blink(1);
  std::vector<int> shown;
  for (int f = 0; f < 64; f++) {
    frame([] { match_update_overlays(); });
    shown.push_back(pixel(145, 4) == 0xFF00FFu);
  }
  // Counter 1..15 shown, 16..31 hidden, 32..47 shown, 48..63 hidden.
  for (int f = 0; f < 64; f++) EXPECT_EQ(shown[f], ((f + 1) & 16) ? 0 : 1) << f;
}

// The CPU takes the side opposite the active human: facing slot 0 it uses x 179 stepping +12, and
// facing slot 1 it uses 131 stepping -12.
TEST_F(StarsTest, TheCpuStandsOnTheSideOfTheHumanItFaces) {
  player_set_slot_active(1, 0);
  player_set_slot_active(CPU_SLOT, 1);
  match_round_setup(CPU_SLOT);
  EXPECT_EQ(player_record(CPU_SLOT)->stars_x, 179);
  EXPECT_EQ(player_record(CPU_SLOT)->stars_dx, 12);
  player_set_slot_active(0, 0);
  player_set_slot_active(1, 1);
  match_round_setup(CPU_SLOT);
  EXPECT_EQ(player_record(CPU_SLOT)->stars_x, 131);
  EXPECT_EQ(player_record(CPU_SLOT)->stars_dx, -12);
}

}  // namespace
