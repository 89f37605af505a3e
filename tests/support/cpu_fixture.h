// Shared set-up of the CPU tests: the battle fixture with a human in slot 0 and the CPU in
// slot 2, a fresh planner memory and queue, and helpers to build commands and run a plan.
#pragma once

#include "core/mode.h"
#include "cpu/cpu.h"
#include "match/match.h"
#include "tests/support/battle_fixture.h"

namespace cpu_test {

class CpuWorld : public battle_test::BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    player_set_slot_active(1, 0);
    player_set_slot_active(2, 1);
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    match_set_stage(1);
    cpu_reset();
    cpu_queue_clear();
  }

  void TearDown() override {
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    cpu_queue_clear();
    BattleWorld::TearDown();
  }

  // One frame of the driver as the HUD step runs it: the driver, then the turn cycle acting on
  // what it reported. 1 while the planner thinks.
  static int drive_cpu(int slot, TankRecord* t) {
    const int thinking = cpu_driver_step(slot, t);
    turn_take_world_events();
    return thinking;
  }

  static CpuCommand cmd(int code, int count = 0, int arg = 0, double vx = 0.0, double vy = 0.0) {
    CpuCommand c;
    c.code = code;
    c.count = count;
    c.arg = arg;
    c.vx = vx;
    c.vy = vy;
    return c;
  }

  // Starts a plan for the CPU in slot 2 against slot 0 as the turn set-up does, at the given
  // wind force, skill and GAME LEVEL already handed over.
  void start_plan(double wind_force = 0.0) {
    weather_set_wind(static_cast<int>(wind_force * 10), wind_force);
    turn_set_current_slot(CPU_SLOT);
    turn_set_timer_running(1);
    cpu_start_turn(CPU_SLOT, 0, match_stage());
  }

  // Runs the planner one call per frame until it has queued its plan; the frames it took, or
  // -1 when it did not finish within the limit. Each frame's work lands in `frames_work`.
  int think_until_queued(int limit = 5000) {
    frames_work.clear();
    for (int frame = 1; frame <= limit; frame++) {
      int thinking = cpu_think(cpu_turn());
      frames_work.push_back(cpu_plan_work());
      if (!thinking) return frame;
    }
    return -1;
  }

  // Codes of the queued commands, head first.
  static std::vector<int> queued_codes() {
    std::vector<int> codes;
    for (int i = 0; cpu_queue_at(i) != nullptr; i++) codes.push_back(cpu_queue_at(i)->code);
    return codes;
  }

  static const CpuCommand* queued(int code) {
    for (int i = 0; cpu_queue_at(i) != nullptr; i++) {
      if (cpu_queue_at(i)->code == code) return cpu_queue_at(i);
    }
    return nullptr;
  }

  std::vector<CpuPlanWork> frames_work;
};

}  // namespace cpu_test
