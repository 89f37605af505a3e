#include "cpu/cpu.h"

#include "cabinet/settings.h"
#include "core/mode.h"
#include "match/players.h"
#include "match/turn_state.h"
#include "match/weather.h"

namespace {

// The CPU's turn context: assigned whole at each CPU turn start, kept until the next one.
struct DriverState {
  CpuTurn turn;
};

DriverState driver;

int driven_by_cpu(int slot) {
  return slot == CPU_SLOT || mode_demo_active() || mode_howto_active();
}

}  // namespace

void cpu_start_turn(int slot, int opponent_slot, int stage) {
  cpu_queue_clear();
  PlayerRecord* me = player_record(slot);
  PlayerRecord* opponent = player_record(opponent_slot);
  if (me == nullptr || opponent == nullptr) return;
  driver.turn = CpuTurn{.skill = cpu_skill(settings_game_level(), stage),
                        .phase = CPU_PHASE_START,
                        .wind = weather_wind_force(),
                        .me = me,
                        .opponent = opponent};
  mode_set_cpu_turn_active(1);
  me->tank.cpu_plan.code = CPU_NONE;
  cpu_plan_start(&driver.turn);
}

int cpu_driver_step(int slot, TankRecord* t) {
  if (t == nullptr || !turn_timer_running() || !driven_by_cpu(slot)) return 0;
  if (cpu_think(&driver.turn)) return 1;
  if (!cpu_command_step(t)) return 0;
  if (cpu_command_start(t)) {
    // The end-of-plan command: the planner's memory learns how far the tanks moved.
    if (t->cpu_plan.code == CPU_END) cpu_note_shot();
    return 0;
  }
  // Nothing left to play (or a pass): the turn ends unless the shot is on its way. The
  // how-to-play script drives its tank step by step and never ends the turn here.
  if (!tank_in_state(t, TS_FIRING) && !mode_howto_active()) {
    mode_set_cpu_turn_active(0);
    turn_report(TURN_EVENT_CPU_DONE);
  }
  return 0;
}

CpuTurn* cpu_turn() {
  return &driver.turn;
}
