#include "scenes/attract.h"

namespace {

struct AttractState {
  int demo_active = 0;
  int howto_active = 0;
};

AttractState attract;

}  // namespace

int demo_active() { return attract.demo_active; }
int howto_active() { return attract.howto_active; }
void set_demo_active(int on) { attract.demo_active = on ? 1 : 0; }
void set_howto_active(int on) { attract.howto_active = on ? 1 : 0; }
