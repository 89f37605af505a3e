// CPU shot planner: walks two copies of the CPU's tank over the real terrain, solves in closed
// form for the launch velocity that reaches an aim point in a given number of frames, keeps the
// solutions its barrel can take whose first frames are clear, and queues the turn's commands.
// The work is spread over frames; the aim memory makes the CPU surer turn by turn.
#pragma once

#include <array>
#include <cstdint>

struct PlayerRecord;

// Planner phases of CpuTurn::phase.
enum CpuPhase : int32_t {
  CPU_PHASE_START = 100,
  CPU_PHASE_SEARCH = 500,
  CPU_PHASE_VERIFY = 700,
  CPU_PHASE_MOVE = 800,
  CPU_PHASE_DECIDE = 1000,
  CPU_PHASE_NO_SHOT = 2000,
};

// The CPU's turn: set up by cpu_start_turn, read and advanced by cpu_think.
struct CpuTurn {
  int32_t skill = 1;  // 1..7
  int32_t phase = CPU_PHASE_START;
  double wind = 0.0;  // the wind force handed over at the turn start
  PlayerRecord* me = nullptr;
  PlayerRecord* opponent = nullptr;
};

constexpr int CPU_LEVELS = 5;
constexpr int CPU_STAGES = 12;
// Skill 1..7 by GAME LEVEL (0 VERY EASY .. 4 VERY HARD) and stage 1..12.
constexpr std::array<std::array<int8_t, CPU_STAGES>, CPU_LEVELS> CPU_SKILL_TABLE = {{
    {1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 6},
    {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7},
    {1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 7},
    {1, 2, 3, 4, 4, 5, 5, 6, 6, 6, 7, 7},
    {2, 3, 4, 5, 5, 6, 6, 6, 7, 7, 7, 7},
}};

// The planner's memory of its past shots, kept from turn to turn within a round.
struct CpuMemory {
  int32_t aim_memory = -20;   // how well the CPU knows its shot, used as 0..100
  int32_t last_distance = 0;  // opponent x - own x at the last shot
  int32_t last_tilt = 0;      // own slope_deg at the last shot
  double last_wind = 0.0;     // wind of the last completed plan
  int32_t first_plan = 1;     // no plan completed yet in this round
};

// A launch velocity in pixels per frame, y down.
struct CpuLaunch {
  double vx;
  double vy;
};

// Work done by the last cpu_think call (the per-frame budget).
struct CpuPlanWork {
  int trials;         // flight times tried
  int failed_trials;  // of which gave no shot
  int verifications;  // 20-frame clear checks
  int walk_steps;     // probe tank steps
  int pixel_tests;    // terrain pixels read by trials and checks
};

// Skill for a GAME LEVEL and a match_stage (both limited to the table).
int cpu_skill(int level, int stage);
// At every map load: the memory back to its round-start values, no CPU turn active.
void cpu_reset();
// Called by cpu_start_turn: the probes, the target and the memory for this turn's plan.
void cpu_plan_start(CpuTurn* ctx);
// Once per frame from the driver: 1 while thinking, 0 once the plan is queued (and always 0
// during the how-to-play demonstration).
int cpu_think(CpuTurn* ctx);
// When the end-of-plan command is taken: the memory learns how far the tanks moved.
void cpu_note_shot();
// The launch velocity that puts a shell, flown frame by frame under drag k, gravity and the
// wind force, at (dx, dy) from its launch point after exactly `frames` frames.
CpuLaunch cpu_solve_launch(double dx, double dy, int frames, double k, double wind);

// Inspection and set-up for tests and the trace.
CpuMemory cpu_memory();
void cpu_set_memory(const CpuMemory& m);
CpuPlanWork cpu_plan_work();
