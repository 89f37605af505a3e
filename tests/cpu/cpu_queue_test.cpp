// CPU command queue and driver: six nodes in push order, the end command holding the head,
// each command's start, frames and finish, and the driver's conditions for acting and for
// ending the CPU's turn.
#include <gtest/gtest.h>

#include "core/mode.h"
#include "tests/support/cpu_fixture.h"

namespace {

using cpu_test::CpuWorld;

// Adds nothing to CpuWorld, so each test builds its own ground, tanks and queue contents.
class CpuQueueTest : public CpuWorld {};

TEST_F(CpuQueueTest, SixNodesInPushOrderAndTheSeventhIsRefused) {
  // Fills every node with aim commands whose count is i + 1, so reading the counts back shows the
  // push order; the argument alternates 0 and 1.
  for (int i = 0; i < CPU_QUEUE_NODES; i++) {
    EXPECT_EQ(cpu_queue_push(cmd(CPU_AIM, i + 1, i % 2)), 1);
    EXPECT_EQ(cpu_queue_last_code(), CPU_AIM);
  }
  // A full queue refuses the push with 0 and keeps its tail, so the last code still reads CPU_AIM.
  EXPECT_EQ(cpu_queue_push(cmd(CPU_END)), 0);
  EXPECT_EQ(cpu_queue_last_code(), CPU_AIM);
  ASSERT_EQ(cpu_queue_length(), CPU_QUEUE_NODES);
  for (int i = 0; i < CPU_QUEUE_NODES; i++) EXPECT_EQ(cpu_queue_at(i)->count, i + 1);

  // Taking the head frees its node for the next push, which goes to the tail.
  flat_ground(600);
  TankRecord* t = place(0, 0, 500, 1);
  // Starting a command pops the head, the one with count 1, into the tank's cpu_plan and frees a
  // node; the end push then succeeds and the new head carries count 2.
  EXPECT_EQ(cpu_command_start(t), 1);
  EXPECT_EQ(t->cpu_plan.count, 1);
  EXPECT_EQ(cpu_queue_push(cmd(CPU_END)), 1);
  EXPECT_EQ(cpu_queue_last_code(), CPU_END);
  EXPECT_EQ(cpu_queue_at(0)->count, 2);

  // Clearing empties the queue and sets the last code back to CPU_NONE, after which a push
  // succeeds again.
  cpu_queue_clear();
  EXPECT_EQ(cpu_queue_length(), 0);
  EXPECT_EQ(cpu_queue_last_code(), CPU_NONE);
  EXPECT_EQ(cpu_queue_push(cmd(CPU_PASS)), 1);
  EXPECT_EQ(cpu_queue_length(), 1);
}

TEST_F(CpuQueueTest, EmptyQueueAndPassStartNothing) {
  flat_ground(600);
  TankRecord* t = place(2, 0, 500, 1);
  t->cpu_plan.code = CPU_AIM;
  // With nothing queued, start returns 0 and overwrites the stale CPU_AIM plan with CPU_NONE.
  EXPECT_EQ(cpu_command_start(t), 0);
  EXPECT_EQ(t->cpu_plan.code, CPU_NONE);
  EXPECT_EQ(cpu_command_step(t), 1);  // "none" is finished at once

  cpu_queue_push(cmd(CPU_PASS));
  // A pass is removed from the queue, so the length drops to 0, yet start still returns 0 and its
  // steps keep returning 0.
  EXPECT_EQ(cpu_command_start(t), 0);
  EXPECT_EQ(t->cpu_plan.code, CPU_PASS);
  EXPECT_EQ(cpu_queue_length(), 0);
  for (int i = 0; i < 3; i++) EXPECT_EQ(cpu_command_step(t), 0);  // never finishes
}

TEST_F(CpuQueueTest, EndCommandStaysAtTheHeadAndTheDriverNotesTheShot) {
  flat_ground(600);
  place(0, 0, 300, 1);
  TankRecord* cpu = place(2, 0, 700, 0);
  start_plan();
  mode_set_cpu_turn_active(0);
  cpu_queue_push(cmd(CPU_END));
  for (int i = 0; i < 3; i++) {
    // The end command is copied into the plan but never removed: three starts each return 1, the
    // length stays 1 and its step never finishes.
    EXPECT_EQ(cpu_command_start(cpu), 1);
    EXPECT_EQ(cpu->cpu_plan.code, CPU_END);
    EXPECT_EQ(cpu_queue_length(), 1);
    EXPECT_EQ(cpu_queue_last_code(), CPU_END);
    EXPECT_EQ(cpu_command_step(cpu), 0);
  }
  // last_distance is still 0 after those starts, so taking the end command from the queue records
  // nothing.
  EXPECT_EQ(cpu_memory().last_distance, 0) << "the queue starts it; the driver notes the shot";
  turn_set_timer_running(1);
  // Resetting the plan makes the driver take the end command again; that call records the
  // opponent's x minus the CPU's, 300 - 700 = -400, and the tank's slope.
  cpu->cpu_plan.code = CPU_NONE;
  drive_cpu(CPU_SLOT, cpu);
  EXPECT_EQ(cpu->cpu_plan.code, CPU_END);
  EXPECT_EQ(cpu_memory().last_distance, 300 - 700);
  EXPECT_EQ(cpu_memory().last_tilt, cpu->slope_deg);
}

TEST_F(CpuQueueTest, FireWaitsWhileTheTankFalls) {
  flat_ground(600);
  TankRecord* t = place(2, 0, 500, 0);
  turn_set_timer_running(1);
  // Facing argument 1 turns the tank right, the kind 0 arc becomes 0..90, and the command's
  // velocity is stored as the launch velocity.
  cpu_queue_push(cmd(CPU_FIRE, 0, 1, 2.5, -3.25));
  ASSERT_EQ(cpu_command_start(t), 1);
  EXPECT_EQ(t->facing, 1);
  EXPECT_EQ(t->angle_min, 0);  // the arc follows the new facing
  EXPECT_EQ(t->angle_max, 90);
  EXPECT_DOUBLE_EQ(t->launch_vx, 2.5);
  EXPECT_DOUBLE_EQ(t->launch_vy, -3.25);
  // While the tank falls, each step returns 0, the tank stays out of TS_FIRING and the turn timer
  // keeps running; the first step after it lands fires and stops the timer.
  t->falling = 1;
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(cpu_command_step(t), 0);
    EXPECT_NE(t->state, TS_FIRING);
    EXPECT_EQ(turn_timer_running(), 1);
  }
  t->falling = 0;
  EXPECT_EQ(cpu_command_step(t), 1);
  EXPECT_EQ(t->state, TS_FIRING);
  EXPECT_EQ(turn_timer_running(), 0);
}

TEST_F(CpuQueueTest, MoveTakesCountStepsThenIdlesAndWaitsWhileFalling) {
  flat_ground(600);
  TankRecord* t = place(2, 0, 500, 0);
  int moves = t->move_left;
  cpu_queue_push(cmd(CPU_MOVE, 4, 1));
  ASSERT_EQ(cpu_command_start(t), 1);
  EXPECT_EQ(t->facing, 1);
  // A step taken while falling spends no move and is not counted toward the four.
  t->falling = 1;
  EXPECT_EQ(cpu_command_step(t), 0);
  EXPECT_EQ(t->move_left, moves);
  t->falling = 0;
  // Steps one to three return 0 with the tank in TS_MOVING; the fourth finishes, spends four moves
  // and returns it to TS_IDLE, having advanced from 500 to 502.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(cpu_command_step(t), 0);
    EXPECT_EQ(t->state, TS_MOVING);
  }
  EXPECT_EQ(cpu_command_step(t), 1);
  EXPECT_EQ(t->move_left, moves - 4);
  EXPECT_EQ(t->x, 502);  // level ground: two calls per pixel
  EXPECT_EQ(t->state, TS_IDLE);
}

TEST_F(CpuQueueTest, AimAndChargeRunForTheirCount) {
  flat_ground(600);
  TankRecord* t = place(2, 0, 500, 1);
  t->barrel_angle = 40;
  cpu_queue_push(cmd(CPU_AIM, 3, 0));
  cpu_queue_push(cmd(CPU_CHARGE, 5, 0));
  ASSERT_EQ(cpu_command_start(t), 1);
  EXPECT_EQ(cpu_command_step(t), 0);
  EXPECT_EQ(cpu_command_step(t), 0);
  EXPECT_EQ(cpu_command_step(t), 1);
  // Three aim steps with argument 0 raise the barrel from 40 to 43, one degree each.
  EXPECT_EQ(t->barrel_angle, 43);
  t->power = 90;
  ASSERT_EQ(cpu_command_start(t), 1);
  // Starting a charge drops the earlier power of 90 to 0 before the five steps run.
  EXPECT_EQ(t->power, 0);
  for (int i = 0; i < 4; i++) EXPECT_EQ(cpu_command_step(t), 0);
  EXPECT_EQ(cpu_command_step(t), 1);
  EXPECT_EQ(t->power, 10);  // 6, 7, 8, 9, 10
}

// One camera scroll trial: the command's argument, the camera before it, and the camera expected
// after three steps.
struct ScrollCase {
  int arg;
  int x, y;          // camera before
  int end_x, end_y;  // after three frames
};

TEST_F(CpuQueueTest, ScrollMovesTheCameraOnlyForArgumentsOneAndTwo) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 500, 1);
  const ScrollCase cases[] = {
      {1, 100, 200, 100, 224}, {1, 100, 510, 100, 524}, {2, 100, 200, 76, 200},
      {2, 10, 200, 0, 200},    {0, 100, 200, 100, 200}, {3, 100, 200, 100, 200},
  };
  for (const ScrollCase& c : cases) {
    camera_set_x(c.x);
    camera_set_y(c.y);
    cpu_queue_push(cmd(CPU_SCROLL, 3, c.arg));
    ASSERT_EQ(cpu_command_start(t), 1);
    EXPECT_EQ(cpu_command_step(t), 0);
    EXPECT_EQ(cpu_command_step(t), 0);
    EXPECT_EQ(cpu_command_step(t), 1) << "arg " << c.arg;
    EXPECT_EQ(camera_x(), c.end_x) << "arg " << c.arg;
    EXPECT_EQ(camera_y(), c.end_y) << "arg " << c.arg;
    EXPECT_EQ(camera_half_x(), c.end_x / 2);
    EXPECT_EQ(camera_half_y(), c.end_y / 2);
  }
}

TEST_F(CpuQueueTest, MenuCommandsDriveThePlayerLikeTheButtons) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 500, 1);
  // Item slot 1 is emptied so that selecting its menu entry has nothing to use.
  t->items[1] = -1;
  player_set_state(0, PS_AIMING);
  auto run = [&](const CpuCommand& c) {
    cpu_queue_push(c);
    EXPECT_EQ(cpu_command_start(t), 1);
    EXPECT_EQ(cpu_command_step(t), 1);  // each acts when it starts
  };
  run(cmd(CPU_OPEN_MENU));
  EXPECT_EQ(player_record(0)->state, PS_ITEM_MENU);
  menu_set_selection(0);
  run(cmd(CPU_MENU_STEP, 0, 0));
  EXPECT_EQ(menu_selection(), 6);  // wraps to the pass entry
  run(cmd(CPU_MENU_STEP, 0, 1));
  // Four downward steps from entry 6 wrap past the end: 0, 1, 2, then 3.
  run(cmd(CPU_MENU_STEP, 0, 1));
  run(cmd(CPU_MENU_STEP, 0, 1));
  run(cmd(CPU_MENU_STEP, 0, 1));
  EXPECT_EQ(menu_selection(), 3);  // item slot 1, empty
  run(cmd(CPU_MENU_SELECT));
  EXPECT_EQ(player_record(0)->state, PS_ITEM_MENU);  // nothing happened
  menu_set_selection(0);
  run(cmd(CPU_MENU_SELECT));
  EXPECT_EQ(t->weapon, 1);
  EXPECT_EQ(player_record(0)->state, PS_AIMING);
  run(cmd(CPU_LOOK));
  EXPECT_EQ(player_record(0)->state, PS_LOOKING);
  run(cmd(CPU_BACK_TO_AIM));
  EXPECT_EQ(player_record(0)->state, PS_AIMING);

  // A defeated player ignores the menu command and stays PS_DEFEATED.
  player_record(0)->state = PS_DEFEATED;
  run(cmd(CPU_OPEN_MENU));
  EXPECT_EQ(player_record(0)->state, PS_DEFEATED);
}

TEST_F(CpuQueueTest, ItemCommandUsesItsSlot) {
  flat_ground(600);
  TankRecord* t = place(2, 0, 500, 1);
  t->items[2] = ITEM_DOUBLE_MOVE;
  CpuCommand c = cmd(CPU_ITEM);
  c.item_slot = 2;
  cpu_queue_push(c);
  EXPECT_EQ(cpu_command_start(t), 1);
  // Using the item empties slot 2, marks it in use and gives three turns of double move.
  EXPECT_EQ(cpu_command_step(t), 1);
  EXPECT_EQ(t->items[2], -1);
  EXPECT_EQ(t->item_in_use, ITEM_DOUBLE_MOVE);
  EXPECT_EQ(t->double_move_turns, 3);
}

class CpuDriverTest : public CpuWorld {
 protected:
  // A turn of the CPU (or of slot 0 in a demonstration) whose plan is already queued.
  TankRecord* turn_of(int slot) {
    flat_ground(600);
    place(0, 0, 300, 1);
    place(2, 0, 700, 0);
    turn_set_current_slot(slot);
    turn_set_timer_running(1);
    turn_set_requested(0);
    return player_tank(slot);
  }
};

TEST_F(CpuDriverTest, PassEndsTheTurnOnTheFrameItIsTaken) {
  TankRecord* t = turn_of(CPU_SLOT);
  mode_set_cpu_turn_active(0);
  cpu_queue_push(cmd(CPU_PASS));
  cpu_queue_push(cmd(CPU_END));
  // One driver frame takes the pass, requests the turn's end and stops the timer, leaving the CPU
  // turn flag at 0.
  drive_cpu(CPU_SLOT, t);
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_EQ(turn_timer_running(), 0);
  EXPECT_EQ(mode_cpu_turn_active(), 0);
}

TEST_F(CpuDriverTest, DriverActsOnlyForTheCpuSlotOrInADemonstration) {
  TankRecord* human = turn_of(0);
  mode_set_cpu_turn_active(0);
  cpu_queue_push(cmd(CPU_PASS));
  cpu_queue_push(cmd(CPU_END));
  // Slot 0 outside a demonstration is ignored, and so is the CPU slot once the timer stops; both
  // times the queue keeps its two nodes.
  drive_cpu(0, human);
  EXPECT_EQ(cpu_queue_length(), 2);
  EXPECT_EQ(turn_requested(), 0);

  turn_set_timer_running(0);
  drive_cpu(CPU_SLOT, player_tank(CPU_SLOT));
  EXPECT_EQ(cpu_queue_length(), 2);

  turn_set_timer_running(1);
  // In a demonstration the driver also plays slot 0, so the pass ends that turn.
  mode_set_demo_active(1);
  drive_cpu(0, human);
  EXPECT_EQ(turn_requested(), 1);
}

TEST_F(CpuDriverTest, HowToPlayNeverEndsTheTurnWhenTheQueueRunsDry) {
  TankRecord* t = turn_of(0);
  mode_set_howto_active(1);
  cpu_queue_push(cmd(CPU_AIM, 2, 0));
  // Six frames use up the two aim steps; with the queue empty, how-to mode leaves the plan at
  // CPU_NONE and the turn running.
  for (int frame = 0; frame < 6; frame++) drive_cpu(0, t);
  EXPECT_EQ(cpu_queue_length(), 0);
  EXPECT_EQ(t->cpu_plan.code, CPU_NONE);
  EXPECT_EQ(turn_timer_running(), 1);
  EXPECT_EQ(turn_requested(), 0);
}

TEST_F(CpuDriverTest, FirePlanFiresAndHoldsUntilTheShotEnds) {
  TankRecord* t = turn_of(CPU_SLOT);
  start_plan();
  mode_set_cpu_turn_active(0);
  cpu_queue_clear();
  cpu_queue_push(cmd(CPU_MOVE, 2, 0));
  cpu_queue_push(cmd(CPU_FIRE, 0, 0, -3.0, -4.0));
  cpu_queue_push(cmd(CPU_END));
  int x = t->x;
  // The move has count 2 and faces left, so its two steps move the tank one pixel; the frame that
  // finishes it also takes the fire.
  drive_cpu(CPU_SLOT, t);  // takes the move
  drive_cpu(CPU_SLOT, t);
  drive_cpu(CPU_SLOT, t);  // second step finishes; takes the fire
  EXPECT_EQ(t->cpu_plan.code, CPU_FIRE);
  EXPECT_EQ(t->x, x - 1);
  // The fire frame also takes the end command, which records the distance from the tank's new
  // place.
  drive_cpu(CPU_SLOT, t);  // fires, takes the end
  EXPECT_EQ(t->state, TS_FIRING);
  EXPECT_EQ(t->cpu_plan.code, CPU_END);
  EXPECT_EQ(turn_timer_running(), 0);
  EXPECT_EQ(turn_requested(), 0);  // the shot's end finishes the turn, not the driver
  EXPECT_EQ(cpu_memory().last_distance, 300 - t->x);
}

TEST_F(CpuDriverTest, RepairEndsTheTurnAndTheEndCommandWaits) {
  TankRecord* t = turn_of(CPU_SLOT);
  t->hp = 200;
  t->items[0] = ITEM_REPAIR;
  mode_set_cpu_turn_active(0);
  CpuCommand item = cmd(CPU_ITEM);
  item.item_slot = 0;
  cpu_queue_push(item);
  cpu_queue_push(cmd(CPU_END));
  drive_cpu(CPU_SLOT, t);
  // A repair adds 40 percent of hp_max and requests the turn's end at once, so the end command is
  // left waiting in the queue.
  EXPECT_EQ(t->hp, 200 + t->hp_max * 4 / 10);
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_EQ(turn_timer_running(), 0);
  EXPECT_EQ(cpu_queue_length(), 1);
}

}  // namespace
