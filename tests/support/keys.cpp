/*
 * Stands in for SDL's keyboard state through the platform seam. Each call to `scripted_keys` is
 * one poll. It marks the keys whose tap falls on the current poll or whose span covers it, then
 * counts the poll.
 */
#include "tests/support/keys.h"

#include <array>
#include <cstdint>

#include "core/platform.h"

std::vector<KeyTap> taps;
std::vector<KeySpan> spans;
int polls = 0;

namespace {

std::array<uint8_t, SDL_NUM_SCANCODES> keys{};

const uint8_t* scripted_keys(int* count) {
  keys.fill(0);
  for (const KeyTap& t : taps) {
    if (t.poll == polls) keys[t.key] = 1;
  }
  for (const KeySpan& s : spans) {
    if (polls >= s.from && polls < s.to) keys[s.key] = 1;
  }
  // Counted after marking, so a span {from 2, to 5} is down on polls 2, 3 and 4.
  polls++;
  if (count) *count = static_cast<int>(keys.size());
  return keys.data();
}

}  // namespace

void scripted_keyboard_install() {
  taps.clear();
  spans.clear();
  polls = 0;
  PlatformSeams s;
  s.key_state = &scripted_keys;
  plat_install(s);
}

void scripted_keyboard_remove() {
  plat_install(PlatformSeams{});
}
