#include "core/mode.h"

namespace {

// Lives for the whole run; each flag is switched by the code that starts and ends its mode.
struct ModeState {
  int demo_active = 0;
  int howto_active = 0;
  int cpu_turn_active = 0;
};

ModeState mode;

}  // namespace

int mode_demo_active() {
  return mode.demo_active;
}
int mode_howto_active() {
  return mode.howto_active;
}
int mode_cpu_turn_active() {
  return mode.cpu_turn_active;
}
void mode_set_demo_active(int on) {
  mode.demo_active = on ? 1 : 0;
}
void mode_set_howto_active(int on) {
  mode.howto_active = on ? 1 : 0;
}
void mode_set_cpu_turn_active(int on) {
  mode.cpu_turn_active = on;
}
