#include "cpu/planner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/map.h"
#include "battle/shell.h"
#include "battle/tank.h"
#include "battle/tank_move.h"
#include "cabinet/settings.h"
#include "core/mode.h"
#include "cpu/queue.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/turn_state.h"

namespace {

constexpr double PLAN_PI = 3.141592653589793;
constexpr double GRAVITY = 0.105;
constexpr int FIRST_FLIGHT_TIME = 25;
constexpr int LAST_FLIGHT_TIME = 150;
constexpr int FLIGHT_TIME_STEP = 3;
constexpr int LIST_CAPACITY = 42;  // a full sweep: flight times 25 to 148
constexpr int CLEAR_FRAMES = 20;
constexpr int MIN_RANGE = 40;  // closer targets are never fired at
// The per-frame budget: after 8 failed flight times, 6 probe moves or 6 clear checks in a row
// the search waits for the next frame.
constexpr int FAILED_TRIALS_PER_FRAME = 8;
constexpr int PROBE_STEPS_PER_FRAME = 5;
constexpr int VERIFICATIONS_PER_FRAME = 5;
constexpr int AIM_LOCK_TOLERANCE = 10;
constexpr double BOOST_SPEED = 6.5;
constexpr int REPAIR_BELOW_HP = 300;
constexpr int SHOT_ITEM_MEMORY = 70;
constexpr int FAR_APART = 200;

constexpr std::array<double, CPU_LEVELS> LEVEL_FACTOR = {1.0 / 3.0, 0.3, 4.0 / 15.0, 7.0 / 30.0,
                                                         0.2};
constexpr std::array<double, 7> SKILL_FACTOR = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4};
constexpr std::array<int, 7> RANDOM_SPREAD = {40, 40, 35, 30, 20, 15, 10};
constexpr std::array<int, 7> TILT_PENALTY = {40, 40, 30, 30, 20, 20, 10};
// Items the CPU adds to a shot once it knows its aim, in order of preference.
constexpr std::array<int, 7> SHOT_ITEMS = {1, 0, 2, 6, 7, 8, 4};
constexpr int ITEM_REPAIR = 3;
constexpr int ITEM_CURE_SHOT = 9;
constexpr int ITEM_ANTIDOTE_SHOT = 10;

// The pixels around a point that count as "near the terrain".
struct Offset {
  int dx, dy;
};
constexpr std::array<Offset, 13> NEAR_POINTS = {{{0, 0},
                                                 {0, -1},
                                                 {0, 1},
                                                 {-1, 0},
                                                 {1, 0},
                                                 {0, -2},
                                                 {0, 2},
                                                 {-2, 0},
                                                 {2, 0},
                                                 {-1, -1},
                                                 {1, -1},
                                                 {-1, 1},
                                                 {1, 1}}};

struct Candidate {
  double vx, vy;
  int time;
};

// A list of at most 42 solutions; further additions land in a spare slot that is never read.
// Blocked lists are keyed to the standing place (probe, pixels moved) where they were found.
struct CandidateList {
  std::array<Candidate, LIST_CAPACITY + 1> entries{};
  int count = 0;
  int probe = -1;
  int moved = -1;
  int frame = 0;  // collision frame of the latest entry
  int armed = 0;  // blocked_first: takes the next blocked place
};

// One turn's plan, assigned whole at each CPU turn start: the players it plays for and against,
// the probes and the search over standing places and flight times.
struct Plan {
  PlayerRecord* me = nullptr;
  PlayerRecord* opponent = nullptr;
  std::array<TankRecord, 2> probes{};  // 0 walks left, 1 walks right
  int probe_index = 0;
  std::array<int, 2> exhausted = {0, 0};
  int target_x = 0, target_y = 0;
  double k = 0.0;
  double wind = 0.0;
  int skill = 1;
  int level = 0;
  int flight_time = FIRST_FLIGHT_TIME;
  double sol_vx = 0.0, sol_vy = 0.0;
  int sol_time = 0;
  double sol_launch_x = 0.0, sol_launch_y = 0.0;
  int sol_facing = 0;
  int move_px = 0, move_dir = 0;
  CandidateList clear_list, blocked_first, blocked_last;
  int home_facing = 0;
  int aim_locked = 0, immobile = 0, boosted = 0;
  // Per-frame budget counters; each restarts when it ends a frame.
  int failed_trials = 0, probe_steps = 0, verifications = 0;
};

// The planner by lifetime: the memory lives for a round (cpu_reset assigns it fresh at each map
// load), the plan for a CPU turn (cpu_plan_start), the work counters for one frame (cpu_think).
struct PlannerState {
  CpuMemory memory;
  Plan plan;
  CpuPlanWork work{};
};

PlannerState planner;

TankRecord* tank_of(PlayerRecord* p) {
  return p != nullptr ? player_tank(player_slot_of(p)) : nullptr;
}

void append(CandidateList* list, const Candidate& c) {
  if (list->count < LIST_CAPACITY) {
    list->entries[list->count++] = c;
  } else {
    list->entries[LIST_CAPACITY] = c;
  }
}

int near_terrain(int x, int y) {
  for (const Offset& o : NEAR_POINTS) {
    planner.work.pixel_tests++;
    if (terrain_solid_at(x + o.dx, y + o.dy)) return 1;
  }
  return 0;
}

int round_degrees(double radians) {
  return static_cast<int>(std::floor(radians * 180.0 / PLAN_PI + 0.5));
}

// Elevation of the straight line to the aim point, 0..180 degrees.
int line_elevation(int dy, int w) {
  double a = std::atan(static_cast<double>(-dy) / static_cast<double>(w)) * 180.0 / PLAN_PI;
  if (a < 0.0) a += 180.0;
  return static_cast<int>(std::floor(a + 0.5));
}

// Direction of a launch velocity, counter-clockwise from +x with y up, 0..360.
int launch_angle(const CpuLaunch& v) {
  double a = std::atan2(-v.vy, v.vx);
  if (a < 0.0) a += 2.0 * PLAN_PI;
  return round_degrees(a);
}

// The horizontal aim error for a target d pixels away: shrinks with level, skill and memory.
int aim_error(int d) {
  const CpuMemory& m = planner.memory;
  const Plan& p = planner.plan;
  int drift = std::abs(static_cast<int>((m.last_distance - d) / 8.5));
  int eff = std::clamp(m.aim_memory - std::min(drift, m.aim_memory), 0, 100);
  double scaled = d * LEVEL_FACTOR[p.level] * SKILL_FACTOR[p.skill - 1] * (100 - eff) / 100;
  int e = static_cast<int>(scaled) + random_below(RANDOM_SPREAD[p.skill - 1]);
  if (std::abs(d) >= MIN_RANGE && random_below(2) != 0) e = -e;
  return e;
}

void face(TankRecord* t, int facing) {
  t->facing = facing;
  tank_update_slope(t);
  tank_update_arc(t);
}

// One flight time at the probe's place: 1 the place is unusable, 0 no shot, 2 a solution.
int trial(TankRecord* t, int frames) {
  Plan& p = planner.plan;
  int ly = t->y + t->muzzle_dy;
  int dy = p.target_y - ly;
  int right = p.target_x >= t->x ? 1 : 0;
  int lx = 0;
  int w = 0;
  if (right) {
    lx = t->x + t->muzzle_dx;
    int w0 = p.target_x - lx;
    if (w0 < 0) return 1;
    w = w0 + aim_error(p.target_x - t->x);
  } else {
    lx = t->x - t->muzzle_dx;
    if (lx <= p.target_x) return 1;
    w = (p.target_x - lx) + aim_error(p.target_x - t->x);
  }
  if (near_terrain(lx, ly) || std::abs(t->x - p.target_x) < MIN_RANGE) return 1;
  face(t, right);
  if (dy < 0) {
    // A target above the reach of the arc cannot be fired at from here.
    int elevation = line_elevation(dy, w);
    if (right && t->angle_max < 90 && t->angle_max < elevation) return 1;
    if (!right && t->angle_min > 90 && t->angle_min > elevation) return 1;
  }
  CpuLaunch v = cpu_solve_launch(w, dy, frames, p.k, p.wind);
  int a = launch_angle(v);
  // Plain comparison: an arc that wraps past 360 accepts nothing.
  if (a < t->angle_min || a > t->angle_max) return 0;
  if (p.aim_locked && std::abs(t->slope_deg - a) >= AIM_LOCK_TOLERANCE) return 0;
  p.sol_vx = v.vx;
  p.sol_vy = v.vy;
  p.sol_time = frames;
  p.sol_launch_x = lx;
  p.sol_launch_y = ly;
  p.sol_facing = right;
  return 2;
}

int try_flight_time(int frames) {
  Plan& p = planner.plan;
  TankRecord* t = &p.probes[p.probe_index];
  int facing = t->facing;
  planner.work.trials++;
  int r = trial(t, frames);
  face(t, facing);
  if (r == 0) planner.work.failed_trials++;
  return r;
}

void note_blocked(int frame) {
  Plan& p = planner.plan;
  const TankRecord& t = p.probes[p.probe_index];
  Candidate c = {p.sol_vx, p.sol_vy, p.sol_time};
  int moved = t.move_per_turn - t.move_left;
  CandidateList& first = p.blocked_first;
  if (first.armed || (first.probe == p.probe_index && first.moved == moved)) {
    append(&first, c);
    first.frame = frame;
    first.probe = p.probe_index;
    first.moved = moved;
    first.armed = 0;
  }
  CandidateList& last = p.blocked_last;
  if (last.probe != p.probe_index || last.moved != moved) last.count = 0;
  last.probe = p.probe_index;
  last.moved = moved;
  last.frame = frame;
  append(&last, c);
}

// Flies the current solution for 20 frames; 1 when it stays clear of the terrain.
int check_first_frames() {
  Plan& p = planner.plan;
  planner.work.verifications++;
  double vx = p.sol_vx, vy = p.sol_vy;
  double x = p.sol_launch_x, y = p.sol_launch_y;
  for (int frame = 1; frame <= CLEAR_FRAMES; frame++) {
    vx += (p.wind - vx) * p.k;
    vy += GRAVITY - p.k * vy;
    x += vx;
    y += vy;
    if (near_terrain(static_cast<int>(x), static_cast<int>(y))) {
      note_blocked(frame);
      return 0;
    }
  }
  return 1;
}

// Drives the probe at least 7 pixels (9 once the turn clock has started) from where it stands.
int probe_walk(TankRecord* t) {
  int start = t->x;
  int distance = turn_secs() == 15 ? 7 : 9;
  while (std::abs(t->x - start) < distance) {
    planner.work.walk_steps++;
    if (!tank_step(t)) return 0;
  }
  return 1;
}

void take_median(CandidateList* list) {
  Plan& p = planner.plan;
  const Candidate& c = list->entries[list->count / 2];
  p.sol_vx = c.vx;
  p.sol_vy = c.vy;
  list->count = 0;
}

// No clear shot anywhere: the blocked list that flies furthest before it hits, or none.
int pick_fallback() {
  Plan& p = planner.plan;
  CandidateList& first = p.blocked_first;
  CandidateList& last = p.blocked_last;
  if (first.count == 0 && last.count == 0) return CPU_PHASE_NO_SHOT;
  CandidateList* chosen = &first;
  if (last.count > 0 && (first.count == 0 || last.frame > first.frame)) chosen = &last;
  p.move_px = chosen->moved;
  p.move_dir = chosen->probe;
  take_median(chosen);
  return CPU_PHASE_DECIDE;
}

// Moves the current probe to its next standing place; the search alternates left and right.
int probe_step() {
  Plan& p = planner.plan;
  if ((p.exhausted[0] && p.exhausted[1]) || p.immobile) return pick_fallback();
  int i = p.probe_index;
  TankRecord* t = &p.probes[i];
  t->facing = i;
  if (!probe_walk(t)) p.exhausted[i] = 1;
  while (try_flight_time(p.flight_time) == 1 && !p.exhausted[i]) {
    if (!probe_walk(t)) p.exhausted[i] = 1;
  }
  if (!p.exhausted[1 - i]) p.probe_index = 1 - i;
  return CPU_PHASE_SEARCH;
}

int sweep_done(CpuTurn* ctx) {
  Plan& p = planner.plan;
  if (p.clear_list.count > 0) {
    take_median(&p.clear_list);
    ctx->phase = CPU_PHASE_DECIDE;
    return 1;
  }
  p.flight_time = FIRST_FLIGHT_TIME;
  ctx->phase = probe_step();
  return ctx->phase == CPU_PHASE_SEARCH ? 0 : 1;
}

// Phase 500: flight times at the current place until a solution, an unusable place or the
// frame's budget.
int search(CpuTurn* ctx) {
  Plan& p = planner.plan;
  for (;;) {
    int r = try_flight_time(p.flight_time);
    if (r == 1) {
      ctx->phase = CPU_PHASE_MOVE;
      return 1;
    }
    if (r == 2) {
      ctx->phase = CPU_PHASE_VERIFY;
      return 1;
    }
    p.flight_time += FLIGHT_TIME_STEP;
    if (p.flight_time <= LAST_FLIGHT_TIME) {
      if (++p.failed_trials >= FAILED_TRIALS_PER_FRAME) {
        p.failed_trials = 0;
        return 1;
      }
      continue;
    }
    if (sweep_done(ctx)) return 1;
    if (++p.probe_steps > PROBE_STEPS_PER_FRAME) {
      p.probe_steps = 0;
      return 1;
    }
  }
}

// Phase 700: the solution just found is kept when its first frames are clear.
int verify(CpuTurn* ctx) {
  Plan& p = planner.plan;
  if (check_first_frames()) append(&p.clear_list, {p.sol_vx, p.sol_vy, p.sol_time});
  p.flight_time += FLIGHT_TIME_STEP;
  if (p.flight_time <= LAST_FLIGHT_TIME) {
    ctx->phase = CPU_PHASE_SEARCH;
  } else if (sweep_done(ctx)) {
    return 1;
  }
  if (++p.verifications > VERIFICATIONS_PER_FRAME) {
    p.verifications = 0;
    return 1;
  }
  return search(ctx);
}

int find_item(const TankRecord* t, int item) {
  for (int slot = 0; slot < 4; slot++) {
    if (t->items[slot] == item) return slot;
  }
  return -1;
}

CpuCommand command(int code, int count, int arg) {
  CpuCommand c;
  c.code = code;
  c.count = count;
  c.arg = arg;
  return c;
}

int push_item(int slot) {
  CpuCommand c = command(CPU_ITEM, 0, 0);
  c.item_slot = slot;
  return cpu_queue_push(c);
}

int push_fire(int facing, double vx, double vy) {
  CpuCommand c = command(CPU_FIRE, 0, facing);
  c.vx = vx;
  c.vy = vy;
  return cpu_queue_push(c);
}

int push_end() {
  return cpu_queue_push(command(CPU_END, 0, 0));
}

// Repair when low, or cure the tank by firing the cure straight down at itself: -1 when the
// queue refused, 1 when the turn is planned, 0 when neither applies. `t` (the tank, or a probe
// when no shot was found) gives hit points, effects and items.
int support_items(const TankRecord* t) {
  const Plan& p = planner.plan;
  int repair = find_item(t, ITEM_REPAIR);
  if (t->hp < REPAIR_BELOW_HP && repair >= 0) {
    return push_item(repair) && push_end() ? 1 : -1;
  }
  int cure = find_item(t, ITEM_CURE_SHOT);
  int antidote = find_item(t, ITEM_ANTIDOTE_SHOT);
  int slot = -1;
  if ((t->aim_lock_turns > 0 || t->immobile_turns > 0) && !p.boosted && cure >= 0) {
    slot = cure;
  } else if (t->poisoned && !p.boosted && antidote >= 0) {
    slot = antidote;
  }
  if (slot < 0) return 0;
  return push_item(slot) && push_fire(p.home_facing, 0.0, 1.0) && push_end() ? 1 : -1;
}

void choose_weapon(TankRecord* own, const TankRecord* opponent) {
  switch (own->kind) {
    case 1:
      if (opponent->poisoned) {
        own->weapon = 0;
      } else {
        own->weapon = opponent->hp >= 400 ? 1 : 0;
      }
      break;
    case 2:
    case 7:
    case 9:
      own->weapon = random_below(2) == 0 ? 1 : 0;
      break;
    case 12: {
      int second = random_below(3) == 0;
      own->weapon = second && std::abs(opponent->x - own->x) > FAR_APART ? 1 : 0;
      break;
    }
    default:  // kinds 0, 3, 4, 5, 6, 8, 10, 11
      own->weapon = random_below(6) == 0 ? 1 : 0;
      break;
  }
}

void finish(CpuTurn* ctx) {
  planner.memory.last_wind = planner.plan.wind;
  planner.memory.first_plan = 0;
  mode_set_cpu_turn_active(0);
  ctx->phase = CPU_PHASE_START;
}

// With the aim well known, a shot item joins the shot: its slot, or -1.
int shot_item_slot(const TankRecord* own) {
  const CpuMemory& m = planner.memory;
  int draw = random_below(2);
  if (draw != 0 || planner.plan.boosted || m.first_plan || m.aim_memory <= SHOT_ITEM_MEMORY) {
    return -1;
  }
  for (int item : SHOT_ITEMS) {
    int slot = find_item(own, item);
    if (slot >= 0) return slot;
  }
  return -1;
}

int push_shot(TankRecord* own, const TankRecord* opponent) {
  Plan& p = planner.plan;
  if (p.move_px != 0 && !cpu_queue_push(command(CPU_MOVE, p.move_px, p.move_dir))) return 0;
  choose_weapon(own, opponent);
  double vx = p.sol_vx, vy = p.sol_vy;
  double speed = std::sqrt(vx * vx + vy * vy);
  if (p.boosted && speed < BOOST_SPEED && speed > 0.0) {
    // A boosted charge starts at 65, so the shot cannot be slower than that.
    vx = vx * BOOST_SPEED / speed;
    vy = vy * BOOST_SPEED / speed;
  }
  return push_fire(p.sol_facing, vx, vy) && push_end();
}

// Phase 1000: items, the move, the weapon and the shot.
int decide(CpuTurn* ctx) {
  TankRecord* own = tank_of(ctx->me);
  TankRecord* opponent = tank_of(ctx->opponent);
  int item = shot_item_slot(own);
  if (item >= 0) {
    if (!push_item(item)) return 0;
  } else {
    int r = support_items(own);
    if (r < 0) return 0;
    if (r == 1) {
      finish(ctx);
      return 1;
    }
  }
  if (!push_shot(own, opponent)) return 0;
  finish(ctx);
  return 1;
}

// Phase 2000: no shot at all: a repair or cure, or pass.
int no_shot(CpuTurn* ctx) {
  Plan& p = planner.plan;
  int r = support_items(&p.probes[p.probe_index]);
  if (r < 0) return 0;
  if (r == 1) {
    finish(ctx);
    return 1;
  }
  if (!cpu_queue_push(command(CPU_PASS, 0, 0)) || !push_end()) return 0;
  mode_set_cpu_turn_active(0);
  ctx->phase = CPU_PHASE_START;
  return 1;
}

void learn_from_turn_start(const TankRecord* own, double wind) {
  CpuMemory& m = planner.memory;
  int skill = planner.plan.skill;
  m.aim_memory = std::min(m.aim_memory + skill + 12, 100);
  if (own->slope_deg != m.last_tilt) m.aim_memory -= TILT_PENALTY[skill - 1];
  m.aim_memory -= static_cast<int>(0.1 * std::abs(wind - m.last_wind));
  if (m.aim_memory < 0) m.aim_memory = 0;
}

double shell_drag_over_mass(const TankRecord* t) {
  int kind = t->weapon_kind[t->weapon == 1 ? 1 : 0];
  const ShotKind& s = SHOT_KIND_TABLE[std::clamp(kind, 0, SHOT_KINDS - 1)];
  return s.drag / s.mass;
}

}  // namespace

int cpu_skill(int level, int stage) {
  return CPU_SKILL_TABLE[std::clamp(level, 0, CPU_LEVELS - 1)]
                        [std::clamp(stage, 1, CPU_STAGES) - 1];
}

void cpu_reset() {
  planner.memory = CpuMemory{};
  mode_set_cpu_turn_active(0);
}

void cpu_plan_start(CpuTurn* ctx) {
  TankRecord* own = tank_of(ctx->me);
  TankRecord* opponent = tank_of(ctx->opponent);
  planner.plan = Plan{};
  planner.plan.me = ctx->me;
  planner.plan.opponent = ctx->opponent;
  if (own == nullptr || opponent == nullptr) return;
  Plan& p = planner.plan;
  p.probes[0] = *own;
  p.probes[1] = *own;
  p.target_x = opponent->x;
  p.target_y = opponent->y;
  p.home_facing = own->facing;
  p.probes[0].facing = 0;
  p.probes[1].facing = 1;
  tank_step(&p.probes[1]);
  p.k = shell_drag_over_mass(own);
  p.wind = ctx->wind;
  p.blocked_first.armed = 1;
  p.skill = std::clamp(static_cast<int>(ctx->skill), 1, 7);
  p.level = std::clamp(settings_game_level(), 0, CPU_LEVELS - 1);
  p.aim_locked = own->aim_lock_turns > 0;
  p.immobile = own->immobile_turns > 0;
  p.boosted = own->boost_turns > 0;
  learn_from_turn_start(own, ctx->wind);
}

int cpu_think(CpuTurn* ctx) {
  planner.work = CpuPlanWork{};
  if (mode_howto_active() || cpu_queue_last_code() == CPU_END) return 0;
  if (!mode_cpu_turn_active()) return 1;
  if (tank_of(ctx->me) == nullptr || tank_of(ctx->opponent) == nullptr) return 1;
  Plan& p = planner.plan;
  if (ctx->phase != CPU_PHASE_DECIDE) {
    const TankRecord& t = p.probes[p.probe_index];
    p.move_dir = p.probe_index;
    p.move_px = t.move_per_turn - t.move_left;
  }
  switch (ctx->phase) {
    case CPU_PHASE_START:
      ctx->phase = CPU_PHASE_SEARCH;
      return 1;
    case CPU_PHASE_SEARCH:
      return search(ctx);
    case CPU_PHASE_VERIFY:
      return verify(ctx);
    case CPU_PHASE_MOVE:
      ctx->phase = probe_step();
      p.clear_list.count = 0;
      p.blocked_last.count = 0;
      return 1;
    case CPU_PHASE_DECIDE:
      return decide(ctx);
    case CPU_PHASE_NO_SHOT:
      return no_shot(ctx);
    default:
      return 1;
  }
}

void cpu_note_shot() {
  TankRecord* own = tank_of(planner.plan.me);
  TankRecord* opponent = tank_of(planner.plan.opponent);
  if (own == nullptr || opponent == nullptr) return;
  CpuMemory& m = planner.memory;
  int d = opponent->x - own->x;
  int drift = std::abs(static_cast<int>((m.last_distance - d) / 8.5));
  m.aim_memory -= std::min(drift, m.aim_memory);
  m.last_distance = d;
  m.last_tilt = own->slope_deg;
}

CpuLaunch cpu_solve_launch(double dx, double dy, int frames, double k, double wind) {
  // After n frames the velocity is v_n = u + (v_0 - u)(1 - k)^n, u the speed the drag tends
  // to (the wind across, g / k down), and the shell has moved u n + (v_0 - u) S with
  // S = sum (1 - k)^i for i = 1..n: solve that for v_0 on each axis. The sum, not the
  // continuous-time e^(-kn), because shells move in whole frames: the continuous solution
  // lands up to 8 pixels low after 148 frames.
  double q = 1.0 - k;
  double s = q * (1.0 - power_whole(q, frames)) / k;
  double fall = GRAVITY / k;
  return {wind + (dx - wind * frames) / s, fall + (dy - fall * frames) / s};
}

CpuMemory cpu_memory() {
  return planner.memory;
}

void cpu_set_memory(const CpuMemory& m) {
  planner.memory = m;
}

CpuPlanWork cpu_plan_work() {
  return planner.work;
}
