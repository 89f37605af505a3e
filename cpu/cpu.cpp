#include "cpu/cpu.h"

#include "cabinet/settings.h"
#include "match/players.h"
#include "match/turn.h"
#include "match/weather.h"
#include "scenes/attract.h"

namespace {

// The CPU's turn context, one for the game.
struct DriverState {
  CpuTurn turn;
};

DriverState driver;

int driven_by_cpu(int slot) {
  return slot == CPU_SLOT || demo_active() || howto_active();
}

}  // namespace

void cpu_start_turn(int slot, int opponent_slot) {
  cpu_queue_clear();
  PlayerRecord* me = player_record(slot);
  PlayerRecord* opponent = player_record(opponent_slot);
  if (me == nullptr || opponent == nullptr) return;
  CpuTurn& ctx = driver.turn;
  ctx.me = me;
  ctx.opponent = opponent;
  ctx.wind = wind_force();
  ctx.phase = CPU_PHASE_START;
  ctx.skill = cpu_skill(settings_game_level(), stage());
  set_cpu_turn_active(1);
  me->tank.cpu_plan.code = CPU_NONE;
  cpu_plan_start(&ctx);
}

void cpu_driver_step(int slot, TankRecord* t) {
  if (t == nullptr || !timer_running() || !driven_by_cpu(slot)) return;
  if (cpu_think(&driver.turn)) {
    turn_marker_step(t);  // the marker shows the CPU is thinking
    return;
  }
  if (!cpu_command_step(t)) return;
  if (cpu_command_start(t)) return;
  // Nothing left to play (or a pass): the turn ends unless the shot is on its way. The
  // how-to-play script drives its tank step by step and never ends the turn here.
  if (!tank_in_state(t, TS_FIRING) && !howto_active()) {
    set_cpu_turn_active(0);
    end_turn();
  }
}

CpuTurn* cpu_turn() {
  return &driver.turn;
}
