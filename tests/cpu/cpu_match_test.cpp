// The CPU in the battle loop: whole rounds of the real turn cycle and battle frame on a
// synthetic ground, one human who passes every turn against the CPU, at every GAME LEVEL; the
// CPU's shots close in on the target, and each frame's planning stays within its budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/tank_art.h"
#include "match/match.h"
#include "match/round.h"
#include "tests/support/cpu_fixture.h"

namespace {

using cpu_test::CpuWorld;

struct CpuShot {
  int turn;  // the CPU's turn number
  int miss;  // |explosion x - human x| at the shot's first explosion
};

class CpuMatchTest : public CpuWorld {
 protected:
  void SetUp() override {
    CpuWorld::SetUp();
    // Every tank picture: 8 frames of 0 ms, so a firing tank reaches its fire frame.
    for (int kind = 0; kind < TANK_KINDS; kind++) {
      for (int state = 0; state < TANK_STATES; state++) {
        for (int pitch = 0; pitch < TANK_PITCHES; pitch++) {
          battle_test::register_animation(tank_picture(kind, state, pitch), 8, 0);
        }
      }
    }
    make_ground(320, [](int x) { return 560 + static_cast<int>(35 * std::sin(x / 90.0)); });
  }

  // One round as the battle loop runs it, with the human passing every turn. Returns the
  // frames played until a player was defeated, or -1.
  int play_round(int level, int stage, int limit) {
    set_game_level(level);
    match_set_stage(stage);
    match_join(0);
    player_set_slot_active(CPU_SLOT, 0);
    cpu_reset();
    turn_start_round_clock();
    round_match_start();
    match_set_round_index(1);
    round_start();
    shots.clear();
    work.clear();
    int cpu_turns = 0;
    int was_cpu_turn = 0;
    for (int frame = 0; frame < limit; frame++) {
      if (turn_requested()) turn_try_start();
      // The human passes its turn from the battle menu as soon as it has it.
      if (turn_current_slot() == 0 && turn_timer_running() && player_in_state(0, PS_AIMING)) {
        menu_execute(player_tank(0), MENU_PASS);
      }
      int cpu_turn = turn_current_slot() == CPU_SLOT && turn_timer_running();
      if (cpu_turn && !was_cpu_turn) cpu_turns++;
      was_cpu_turn = cpu_turn;
      shell_log_clear();
      explosion_log_clear();
      if (!round_battle_frame()) return -1;
      if (cpu_turn) work.push_back(cpu_plan_work());
      note_cpu_shot(cpu_turns);
      if (player_in_state(0, PS_DEFEATED) || player_in_state(CPU_SLOT, PS_DEFEATED)) {
        return frame + 1;
      }
    }
    return -1;
  }

  void note_cpu_shot(int turn) {
    int n = 0;
    const ExplosionLogEntry* log = explosion_log(&n);
    if (n == 0 || turn_current_slot() != CPU_SLOT) return;
    if (!shots.empty() && shots.back().turn == turn) return;  // the first explosion only
    const TankRecord* human = player_tank(0);
    shots.push_back({turn, std::abs(log[0].x - human->x)});
  }

  std::vector<CpuShot> shots;
  std::vector<CpuPlanWork> work;  // the planner's work in each frame of the CPU's turns
};

double mean_miss(const std::vector<CpuShot>& shots, size_t from, size_t n) {
  double sum = 0;
  for (size_t i = from; i < from + n; i++) sum += shots[i].miss;
  return sum / static_cast<double>(n);
}

TEST_F(CpuMatchTest, APassiveHumanLosesTheRoundAtEveryGameLevel) {
  CpuPlanWork worst{};
  for (int level = 0; level < CPU_LEVELS; level++) {
    reset_battle();
    make_ground(320, [](int x) { return 560 + static_cast<int>(35 * std::sin(x / 90.0)); });
    player_set_slot_active(1, 0);
    int frames = play_round(level, 1, 40000);
    ASSERT_GT(frames, 0) << "level " << level;
    EXPECT_EQ(player_record(0)->state, PS_DEFEATED) << "level " << level;
    EXPECT_EQ(player_record(CPU_SLOT)->state, PS_ROUND_WON) << "level " << level;
    // The memory builds up turn by turn while nobody drives: the first shots of the round
    // land further off than the last ones.
    ASSERT_GE(shots.size(), 6u) << "level " << level;
    EXPECT_GT(mean_miss(shots, 0, 3), mean_miss(shots, shots.size() - 3, 3)) << "level " << level;
    std::printf("level %d: %d frames, %zu CPU shots, misses", level, frames, shots.size());
    for (const CpuShot& s : shots) std::printf(" %d", s.miss);
    std::printf("\n");
    for (const CpuPlanWork& w : work) {
      EXPECT_LE(w.verifications, 1);
      worst.trials = std::max(worst.trials, w.trials);
      worst.walk_steps = std::max(worst.walk_steps, w.walk_steps);
      worst.pixel_tests = std::max(worst.pixel_tests, w.pixel_tests);
    }
  }
  std::printf("worst planning frame: %d trials, %d probe steps, %d pixel tests\n", worst.trials,
              worst.walk_steps, worst.pixel_tests);
}

}  // namespace
