#include "cpu/queue.h"

#include <algorithm>
#include <array>

#include "battle/menu.h"
#include "battle/tank_move.h"
#include "match/camera.h"
#include "match/players.h"
#include "match/turn_state.h"

namespace {

constexpr int SCROLL_STEP = 8;

// The queue: a fixed pool of nodes linked from head to tail in the order they were pushed. It
// lives for a CPU turn: cpu_queue_clear assigns it fresh at each turn start and when a battle
// is cleared.
struct QueueState {
  std::array<CpuCommand, CPU_QUEUE_NODES> nodes{};
  CpuCommand* head = nullptr;
  CpuCommand* tail = nullptr;
};

QueueState queue;

void copy_fields(CpuCommand* to, const CpuCommand& from) {
  to->code = from.code;
  to->count = from.count;
  to->arg = from.arg;
  to->vx = from.vx;
  to->vy = from.vy;
  to->item_slot = from.item_slot;
}

void pop_head() {
  CpuCommand* node = queue.head;
  queue.head = node->next;
  if (queue.head == nullptr) queue.tail = nullptr;
  *node = CpuCommand{};
}

int slot_of(const TankRecord* t) {
  return player_slot_of(t->owner);
}

void obj_start_fire(TankRecord* t, const CpuCommand& c) {
  t->facing = c.arg;
  tank_update_slope(t);
  tank_update_arc(t);
  t->launch_vx = c.vx;
  t->launch_vy = c.vy;
}

void start_menu_select(TankRecord* t) {
  if (!menu_execute(t, menu_command(menu_selection()))) return;
  // Straight back to aiming, without the state-change rules of player_set_state.
  if (t->owner != nullptr) t->owner->state = PS_AIMING;
  camera_pan_to(t);
}

void start_command(TankRecord* t) {
  const CpuCommand& c = t->cpu_plan;
  int slot = slot_of(t);
  switch (c.code) {
    case CPU_MOVE:
      t->facing = c.arg;
      break;
    case CPU_FIRE:
      obj_start_fire(t, c);
      break;
    case CPU_ITEM:
      use_item(t, c.item_slot);
      break;
    case CPU_OPEN_MENU:
      if (!player_in_state(slot, PS_DEFEATED)) player_set_state(slot, PS_ITEM_MENU);
      break;
    case CPU_MENU_STEP:
      if (c.arg == 0) menu_set_selection(menu_selection() - 1);
      if (c.arg == 1) menu_set_selection(menu_selection() + 1);
      break;
    case CPU_MENU_SELECT:
      start_menu_select(t);
      break;
    case CPU_CHARGE:
      t->power = 0;
      break;
    case CPU_LOOK:
      player_set_state(slot, PS_LOOKING);
      break;
    case CPU_BACK_TO_AIM:
      leave_menu(slot);
      break;
    default:  // aim, pass, scroll, end (noted by the driver), unknown: nothing to start
      break;
  }
}

// One frame of a counted command: 1 when its count is used up.
int count_down(CpuCommand* c) {
  c->count--;
  return c->count <= 0 ? 1 : 0;
}

int step_move(TankRecord* t) {
  if (t->falling) return 0;
  tank_step(t);
  if (!count_down(&t->cpu_plan)) return 0;
  tank_set_state(t, TS_IDLE);
  return 1;
}

int step_fire(TankRecord* t) {
  // The shot waits until the tank has landed; it leaves at the firing animation's fire frame.
  if (t->falling) return 0;
  tank_set_state(t, TS_FIRING);
  turn_set_timer_running(0);
  return 1;
}

void scroll_camera(int arg) {
  if (arg == 1) camera_set_y(std::min(camera_y() + SCROLL_STEP, CAMERA_MAX_Y));
  if (arg == 2) camera_set_x(std::max(camera_x() - SCROLL_STEP, 0));
}

}  // namespace

void cpu_queue_clear() {
  queue = QueueState{};
}

int cpu_queue_push(const CpuCommand& cmd) {
  for (CpuCommand& node : queue.nodes) {
    if (node.in_use) continue;
    copy_fields(&node, cmd);
    node.in_use = 1;
    node.next = nullptr;
    if (queue.tail != nullptr) {
      queue.tail->next = &node;
    } else {
      queue.head = &node;
    }
    queue.tail = &node;
    return 1;
  }
  return 0;
}

int cpu_queue_last_code() {
  return queue.tail != nullptr ? queue.tail->code : CPU_NONE;
}

int cpu_queue_length() {
  int n = 0;
  for (const CpuCommand* c = queue.head; c != nullptr; c = c->next) n++;
  return n;
}

const CpuCommand* cpu_queue_at(int i) {
  const CpuCommand* c = queue.head;
  for (; c != nullptr && i > 0; i--) c = c->next;
  return i == 0 ? c : nullptr;
}

int cpu_command_start(TankRecord* t) {
  CpuCommand& plan = t->cpu_plan;
  if (queue.head == nullptr) {
    plan.code = CPU_NONE;
    return 0;
  }
  copy_fields(&plan, *queue.head);
  plan.in_use = 0;
  plan.next = nullptr;
  // The end command stays at the head: the planner sees its plan is queued until the turn ends.
  if (plan.code != CPU_END) pop_head();
  start_command(t);
  return plan.code == CPU_PASS ? 0 : 1;
}

int cpu_command_step(TankRecord* t) {
  CpuCommand& c = t->cpu_plan;
  switch (c.code) {
    case CPU_MOVE:
      return step_move(t);
    case CPU_FIRE:
      return step_fire(t);
    case CPU_AIM:
      tank_aim(t, c.arg);
      return count_down(&c);
    case CPU_CHARGE:
      tank_charge(t);
      return count_down(&c);
    case CPU_SCROLL:
      scroll_camera(c.arg);
      return count_down(&c);
    case CPU_END:
    case CPU_PASS:
      return 0;
    default:  // none and the commands that act only when they start
      return 1;
  }
}
