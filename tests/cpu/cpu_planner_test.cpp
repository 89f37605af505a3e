// CPU shot planner: the closed-form launch flown by the real shell flight, the aim error and
// memory, refusing close targets, blocked shots and passing, the aim lock and the wrapped arc,
// the decision's items, reproducibility, and the per-frame work.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/mode.h"
#include "match/match.h"
#include "tests/support/cpu_fixture.h"

namespace {

using cpu_test::CpuWorld;

constexpr double SHELL_K = 0.006 / 5.0;

class CpuPlannerTest : public CpuWorld {
 protected:
  // Plays the queued plan on the CPU's tank through the driver until the shot is about to
  // leave (or the turn ends); 1 when the tank is firing.
  int play_until_firing(int limit = 2000) {
    TankRecord* t = player_tank(CPU_SLOT);
    for (int frame = 0; frame < limit && turn_timer_running(); frame++) {
      drive_cpu(CPU_SLOT, t);
      if (t->state == TS_FIRING) return 1;
    }
    return t->state == TS_FIRING ? 1 : 0;
  }

  // Launches the CPU tank's shot and flies it until it is over; the first explosion.
  ExplosionLogEntry fly_shot() {
    TankRecord* t = player_tank(CPU_SLOT);
    explosion_log_clear();
    EXPECT_EQ(shell_launch_shot(t), 1);
    for (int frame = 0; frame < 3000 && shell_update(t); frame++) {
    }
    int n = 0;
    const ExplosionLogEntry* log = explosion_log(&n);
    EXPECT_GE(n, 1);
    return n > 0 ? log[0] : ExplosionLogEntry{-1, -1, -1};
  }

  // A whole CPU turn: plan, play, fly. Returns the explosion.
  ExplosionLogEntry cpu_shot(double wind_force = 0.0) {
    start_plan(wind_force);
    EXPECT_GT(think_until_queued(), 0);
    EXPECT_EQ(play_until_firing(), 1);
    return fly_shot();
  }

  // The launch angle of the tank's last release, 0..360 with y up.
  static int release_angle(const TankRecord* t) {
    double a = std::atan2(-t->launch_vy, t->launch_vx) * 180.0 / 3.141592653589793;
    if (a < 0) a += 360.0;
    return static_cast<int>(std::floor(a + 0.5));
  }
};

struct FlightCase {
  double wind;
  int frames;
  double dx, dy;
};

TEST_F(CpuPlannerTest, ClosedFormLaunchLandsOnTheAimPointUnderTheRealFlight) {
  flat_ground(700);
  const double winds[] = {-3.0, -0.8, 0.0, 1.5, 3.0};
  const int times[] = {25, 61, 100, 148};
  const double aims[][2] = {{420, -60}, {-300, 120}, {150, 0}, {-45, -200}};
  for (double wind : winds) {
    weather_set_wind(static_cast<int>(wind * 10), wind);
    for (int frames : times) {
      for (const auto& aim : aims) {
        CpuLaunch v = cpu_solve_launch(aim[0], aim[1], frames, SHELL_K, wind);
        ShellRecord s{};
        s.kind = 0;
        s.pos_x = 600.0;
        s.pos_y = 300.0;
        s.vx = v.vx;
        s.vy = v.vy;
        s.drag = 0.006;
        s.mass = 5.0;
        for (int i = 0; i < frames; i++) ASSERT_EQ(shell_move(&s), 1);
        EXPECT_NEAR(s.pos_x, 600.0 + aim[0], 1e-6) << wind << " " << frames << " " << aim[0];
        EXPECT_NEAR(s.pos_y, 300.0 + aim[1], 1e-6) << wind << " " << frames << " " << aim[1];
        EXPECT_LE(std::abs(s.x - static_cast<int>(600 + aim[0])), 1);
        EXPECT_LE(std::abs(s.y - static_cast<int>(300 + aim[1])), 1);
      }
    }
  }
}

TEST_F(CpuPlannerTest, TurnStartTakesSkillWindAndTheTank) {
  flat_ground(600);
  place(0, 0, 300, 1);
  TankRecord* cpu = place(2, 0, 800, 0);
  cpu->cpu_plan.code = CPU_AIM;
  set_game_level(3);
  match_set_stage(5);
  cpu_queue_push(cmd(CPU_PASS));
  start_plan(-1.7);
  const CpuTurn* ctx = cpu_turn();
  EXPECT_EQ(ctx->skill, 4);
  EXPECT_EQ(ctx->phase, CPU_PHASE_START);
  EXPECT_DOUBLE_EQ(ctx->wind, -1.7);
  EXPECT_EQ(ctx->me, player_record(CPU_SLOT));
  EXPECT_EQ(ctx->opponent, player_record(0));
  EXPECT_EQ(mode_cpu_turn_active(), 1);
  EXPECT_EQ(cpu->cpu_plan.code, CPU_NONE);
  EXPECT_EQ(cpu_queue_length(), 0);
  // Planning moves nothing of the real tank.
  int x = cpu->x, facing = cpu->facing, moves = cpu->move_left;
  ASSERT_GT(think_until_queued(), 0);
  EXPECT_EQ(cpu->x, x);
  EXPECT_EQ(cpu->facing, facing);
  EXPECT_EQ(cpu->move_left, moves);
  EXPECT_EQ(mode_cpu_turn_active(), 0);
  EXPECT_EQ(cpu_turn()->phase, CPU_PHASE_START);
  EXPECT_EQ(cpu_queue_last_code(), CPU_END);
}

TEST_F(CpuPlannerTest, PlanningIsSilentAndLeavesTheWorldAlone) {
  // Hilly ground, with a mine right beside the CPU's walk: the probes never set it off, make
  // no sound and never pan the camera.
  make_ground(320, [](int x) { return 600 + static_cast<int>(20 * std::sin(x / 40.0)); });
  place(0, 0, 300, 1);
  TankRecord* cpu = place(2, 3, 700, 0);
  ShellRecord mine{};
  mine.kind = 17;
  mine.x = 690;
  mine.y = cpu->y;
  mine.blast_radius = 10;
  mine.owner = player_tank(0);
  ASSERT_EQ(obj_lay_mine(&mine), 1);
  snd_sfx_log_clear();
  camera_set_x(400);
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  EXPECT_TRUE(sfx().empty());
  EXPECT_EQ(camera_x(), 400);
  EXPECT_EQ(camera_pan_active(), 0);
  EXPECT_EQ(obj_mines_count(), 1);
}

TEST_F(CpuPlannerTest, FullMemoryShotLandsWithinTheRandomSpread) {
  // Skill 7 at VERY HARD with nothing moved since the last shot: only the 0..9 spread is left.
  set_game_level(4);
  match_set_stage(12);
  for (int turn = 0; turn < 4; turn++) {
    flat_ground(600);  // fresh ground: no crater from the last shot
    place(0, 0, 300, 1);
    place(2, 0, 800, 0);
    CpuMemory m;
    m.aim_memory = 100;
    m.last_distance = -500;
    m.last_tilt = 180;
    m.first_plan = 0;
    cpu_set_memory(m);
    ExplosionLogEntry e = cpu_shot(turn * 0.9 - 1.3);
    EXPECT_LE(std::abs(e.x - 300), 9 + 3) << "turn " << turn;
  }
}

TEST_F(CpuPlannerTest, EmptyMemoryAimsEightPercentOffAtVeryHardSkillSeven) {
  set_game_level(4);
  match_set_stage(12);
  int short_or_long[2] = {0, 0};
  for (int turn = 0; turn < 6; turn++) {
    cpu_reset();  // aim memory -20: the first plan works with 0
    flat_ground(600);
    place(0, 0, 800, 0);
    place(2, 0, 300, 1);
    ExplosionLogEntry e = cpu_shot();
    EXPECT_EQ(cpu_memory().aim_memory, 0);
    // 8 % of 500 plus the spread, beyond or short (within the 3 pixels the ground search
    // needs to meet the ground around the aim point).
    int miss = std::abs(e.x - 800);
    EXPECT_GE(miss, 40 - 3) << "turn " << turn;
    EXPECT_LE(miss, 40 + 9 + 3) << "turn " << turn;
    short_or_long[e.x > 800 ? 1 : 0]++;
  }
  EXPECT_GT(short_or_long[0], 0);
  EXPECT_GT(short_or_long[1], 0);
}

TEST_F(CpuPlannerTest, MemoryGrowsTurnByTurnAndTheShotsCloseIn) {
  flat_ground(600);
  set_game_level(1);
  match_set_stage(4);  // skill 3
  place(0, 0, 800, 0);
  TankRecord* cpu = place(2, 0, 300, 1);
  std::vector<int> misses;
  std::vector<int> memory;
  for (int turn = 0; turn < 6; turn++) {
    ExplosionLogEntry e = cpu_shot();
    misses.push_back(std::abs(e.x - 800));
    memory.push_back(cpu_memory().aim_memory);
    // Fresh ground and both tanks back where they stood (the blast may have moved them), so
    // the memory keeps what it learnt.
    flat_ground(600);
    place(0, 0, 800, 0);
    cpu = place(2, 0, 300, 1);
    shell_clear(cpu);
  }
  // Round start -20, then + skill + 12 per plan while nothing moves.
  EXPECT_EQ(memory[0], 0);
  for (int turn = 1; turn < 6; turn++) EXPECT_EQ(memory[turn], memory[turn - 1] + 15);
  // Error at skill 3, level 1: 500 x 0.3 x 0.8 = 120 pixels at memory 0 plus the spread of
  // 0..34, then shrinking.
  EXPECT_GE(misses[0], 120 - 3);
  EXPECT_LE(misses[0], 120 + 34 + 3);
  EXPECT_LT(misses[5], misses[0] - 40);
}

TEST_F(CpuPlannerTest, CloseTargetIsNeverFiredAtFromThatPlace) {
  flat_ground(600);
  place(0, 0, 500, 1);
  TankRecord* cpu = place(2, 0, 520, 0);
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  const CpuCommand* move = queued(CPU_MOVE);
  ASSERT_NE(move, nullptr);
  ASSERT_EQ(play_until_firing(), 1);
  EXPECT_GE(std::abs(cpu->x - 500), 40);
}

TEST_F(CpuPlannerTest, CloseTargetWithAnImmobileTankPasses) {
  flat_ground(600);
  place(0, 0, 500, 1);
  TankRecord* cpu = place(2, 0, 520, 0);
  cpu->immobile_turns = 2;
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  EXPECT_EQ(queued_codes(), (std::vector<int>{CPU_PASS, CPU_END}));
  // The driver takes the pass and ends the turn on that frame.
  drive_cpu(CPU_SLOT, cpu);
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_EQ(turn_timer_running(), 0);
}

TEST_F(CpuPlannerTest, ImmobileTankBehindAWallTakesItsBestBlockedShot) {
  // A wall from the top of the world down to the ground 30 pixels right of the CPU: every
  // solution hits it within 20 frames.
  make_ground(720, [](int x) { return x >= 330 && x < 336 ? 0 : 600; });
  place(0, 0, 800, 0);
  TankRecord* cpu = place(2, 0, 300, 1);
  cpu->immobile_turns = 1;
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  std::vector<int> codes = queued_codes();
  EXPECT_EQ(codes, (std::vector<int>{CPU_FIRE, CPU_END}));
  const CpuCommand* fire = queued(CPU_FIRE);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->arg, 1);
  EXPECT_GT(fire->vx, 0.0);
  // The same wall with a mobile tank: the probes walk, and the shot comes from elsewhere or is
  // the best blocked one; it never passes while a solution exists.
  cpu_reset();
  cpu->immobile_turns = 0;
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  EXPECT_NE(queued(CPU_FIRE), nullptr);
}

TEST_F(CpuPlannerTest, TargetOutOfReachOfTheArcPasses) {
  // Kind 2 reaches at most 45 degrees above its slope; the opponent sits on a pillar far
  // above, and every place the CPU can reach sees it steeper than that.
  make_ground(720, [](int x) { return x >= 600 && x < 610 ? 100 : 600; });
  place(0, 0, 605, 1);
  TankRecord* cpu = place(2, 2, 550, 1);
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  EXPECT_EQ(queued_codes(), (std::vector<int>{CPU_PASS, CPU_END}));
  EXPECT_EQ(cpu->x, 550);
}

TEST_F(CpuPlannerTest, LowHitPointsWithoutAShotRepairs) {
  make_ground(720, [](int x) { return x >= 600 && x < 610 ? 100 : 600; });
  place(0, 0, 605, 1);
  TankRecord* cpu = place(2, 2, 550, 1);
  cpu->hp = 250;
  cpu->items[2] = ITEM_REPAIR;
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  ASSERT_EQ(queued_codes(), (std::vector<int>{CPU_ITEM, CPU_END}));
  EXPECT_EQ(queued(CPU_ITEM)->item_slot, 2);
}

TEST_F(CpuPlannerTest, AimLockTakesOnlySolutionsNearTheSlope) {
  flat_ground(600);
  for (int lock = 0; lock < 2; lock++) {
    cpu_reset();
    place(0, 0, 300, 1);
    TankRecord* cpu = place(2, 0, 800, 0);
    cpu->aim_lock_turns = lock;
    start_plan();
    ASSERT_GT(think_until_queued(), 0);
    ASSERT_EQ(play_until_firing(), 1);
    int a = release_angle(cpu);
    if (lock) {
      EXPECT_LT(std::abs(cpu->slope_deg - a), 10) << "angle " << a;
    } else {
      EXPECT_GE(std::abs(cpu->slope_deg - a), 10) << "angle " << a;  // the median is a lob
    }
  }
}

TEST_F(CpuPlannerTest, WrappedArcAcceptsNothingOnThatSide) {
  // Kind 1 (arc 15..80) facing right with a one-pixel drop 3 pixels ahead: slope 341, arc
  // 356..61, which wraps past 360. Held in place, it finds nothing and passes; on level
  // ground it fires.
  for (int dip = 1; dip >= 0; dip--) {
    cpu_reset();
    make_ground(320, [dip](int x) { return x == 403 ? 600 + dip : 600; });
    place(0, 0, 900, 0);
    TankRecord* cpu = place(2, 1, 400, 1);
    cpu->immobile_turns = 1;
    start_plan();
    ASSERT_GT(think_until_queued(), 0);
    if (dip) {
      EXPECT_EQ(queued_codes(), (std::vector<int>{CPU_PASS, CPU_END}));
    } else {
      EXPECT_NE(queued(CPU_FIRE), nullptr);
    }
  }
}

TEST_F(CpuPlannerTest, FirstPlanOfARoundUsesNoShotItem) {
  flat_ground(600);
  int item_plans = 0;
  for (int turn = 0; turn < 8; turn++) {
    place(0, 0, 300, 1);
    TankRecord* cpu = place(2, 0, 800, 0);
    cpu->items[0] = ITEM_HEAVY_SHOT;
    cpu->items[1] = ITEM_DOUBLE_SHOT;
    CpuMemory m;
    m.aim_memory = 100;
    m.last_distance = -500;
    m.last_tilt = 180;
    m.first_plan = turn < 4 ? 1 : 0;
    cpu_set_memory(m);
    start_plan();
    ASSERT_GT(think_until_queued(), 0);
    const CpuCommand* item = queued(CPU_ITEM);
    if (turn < 4) {
      EXPECT_EQ(item, nullptr) << "turn " << turn;
    } else if (item != nullptr) {
      item_plans++;
      EXPECT_EQ(item->item_slot, 1);  // the double shot comes first
      EXPECT_EQ(queued_codes().front(), CPU_ITEM);
    }
  }
  EXPECT_GT(item_plans, 0);
}

TEST_F(CpuPlannerTest, CureShotIsFiredStraightDownWhenLockedInPlace) {
  flat_ground(600);
  place(0, 0, 300, 1);
  TankRecord* cpu = place(2, 0, 800, 0);
  cpu->immobile_turns = 2;
  cpu->items[3] = ITEM_CURE_SHOT;
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  ASSERT_EQ(queued_codes(), (std::vector<int>{CPU_ITEM, CPU_FIRE, CPU_END}));
  EXPECT_EQ(queued(CPU_ITEM)->item_slot, 3);
  const CpuCommand* fire = queued(CPU_FIRE);
  EXPECT_EQ(fire->arg, 0);
  EXPECT_DOUBLE_EQ(fire->vx, 0.0);
  EXPECT_DOUBLE_EQ(fire->vy, 1.0);
}

TEST_F(CpuPlannerTest, BoostedShotIsAtLeastTheBoostedSpeed) {
  flat_ground(600);
  place(0, 0, 600, 1);
  TankRecord* cpu = place(2, 0, 700, 0);
  cpu->boost_turns = 2;
  start_plan();
  ASSERT_GT(think_until_queued(), 0);
  const CpuCommand* fire = queued(CPU_FIRE);
  ASSERT_NE(fire, nullptr);
  EXPECT_GE(std::sqrt(fire->vx * fire->vx + fire->vy * fire->vy), 6.5 - 1e-9);
}

TEST_F(CpuPlannerTest, SameWorldSameRandomStreamSamePlan) {
  make_ground(320, [](int x) { return 580 + static_cast<int>(30 * std::sin(x / 57.0)); });
  std::vector<CpuCommand> plans[2];
  for (int run = 0; run < 2; run++) {
    seed_random();
    cpu_reset();
    for (int turn = 0; turn < 3; turn++) {
      place(0, 4, 250, 1);
      place(2, 9, 900, 0);
      start_plan(0.6 * turn - 0.5);
      ASSERT_GT(think_until_queued(), 0);
      for (int i = 0; cpu_queue_at(i) != nullptr; i++) plans[run].push_back(*cpu_queue_at(i));
      cpu_note_shot();
    }
  }
  ASSERT_EQ(plans[0].size(), plans[1].size());
  for (size_t i = 0; i < plans[0].size(); i++) {
    EXPECT_EQ(plans[0][i].code, plans[1][i].code);
    EXPECT_EQ(plans[0][i].count, plans[1][i].count);
    EXPECT_EQ(plans[0][i].arg, plans[1][i].arg);
    EXPECT_EQ(plans[0][i].vx, plans[1][i].vx);
    EXPECT_EQ(plans[0][i].vy, plans[1][i].vy);
  }
}

// Ground profiles for the work measurement: flat, rolling hills, a deep valley between the
// tanks, and a wall.
struct Terrain {
  const char* name;
  int (*surface)(int);
  int height;
};

TEST_F(CpuPlannerTest, EachFrameOfPlanningStaysWithinItsBudget) {
  const Terrain terrains[] = {
      {"flat", [](int) { return 600; }, 320},
      {"hills", [](int x) { return 560 + static_cast<int>(40 * std::sin(x / 35.0)); }, 320},
      {"valley", [](int x) { return x > 450 && x < 750 ? 700 : 450; }, 320},
      {"wall", [](int x) { return x >= 560 && x < 580 ? 0 : 600; }, 720},
      {"close", [](int) { return 600; }, 320},
  };
  std::vector<double> frame_us;
  int worst_trials = 0, worst_checks = 0, worst_pixels = 0, worst_frames = 0;
  for (const Terrain& terrain : terrains) {
    make_ground(terrain.height, terrain.surface);
    for (int kind = 0; kind < TANK_KINDS; kind += 3) {
      cpu_reset();
      bool close = std::string(terrain.name) == "close";
      place(0, kind, close ? 640 : 250, 1);
      place(2, kind, 660, 0);
      start_plan(kind * 0.5 - 2.0);
      CpuTurn* ctx = cpu_turn();
      int frames = 0;
      for (;; frames++) {
        ASSERT_LT(frames, 915) << terrain.name << " kind " << kind;  // a 15-second turn
        auto start = std::chrono::steady_clock::now();
        int thinking = cpu_think(ctx);
        auto end = std::chrono::steady_clock::now();
        frame_us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        CpuPlanWork w = cpu_plan_work();
        // At most 8 failed flight times in the search, plus one try per standing place that
        // probe moves look at; at most one 20-frame check.
        EXPECT_LE(w.failed_trials, 8 + 6) << terrain.name;
        EXPECT_LE(w.verifications, 1) << terrain.name;
        worst_trials = std::max(worst_trials, w.trials);
        worst_checks = std::max(worst_checks, w.verifications);
        worst_pixels = std::max(worst_pixels, w.pixel_tests);
        if (!thinking) break;
      }
      worst_frames = std::max(worst_frames, frames);
      EXPECT_EQ(cpu_queue_last_code(), CPU_END);
    }
  }
  std::sort(frame_us.begin(), frame_us.end());
  double p99 = frame_us[frame_us.size() * 99 / 100];
  std::printf(
      "planner frames=%zu worst_us=%.1f p99_us=%.1f worst_trials=%d worst_pixels=%d "
      "worst_checks=%d longest_plan_frames=%d\n",
      frame_us.size(), frame_us.back(), p99, worst_trials, worst_pixels, worst_checks,
      worst_frames);
}

}  // namespace
