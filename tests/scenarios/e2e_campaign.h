// The one-player campaign the end-to-end journeys play: a coin, START, tank 0, a heavy shot and
// a double shot from the shop, then stage 1 won against the CPU by aimed shots. Every shot below
// was aimed by trying angles and charge times against the runner (tests/scenarios/e2e_aim.py);
// the game is deterministic from power-up, so the same presses always give the same battle. If
// a change to the game moves the turns, the journeys say so first (the turn frames are checked
// before anything else), and e2e_aim.py finds the new shots.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// One of the player's turns: the turn starts (its timer begins) at `turn`; three frames later
// the player holds UP (aim > 0) or DOWN (aim < 0) for |aim| frames, one degree a frame, then
// holds FIRE for `hold` frames (power 6 on the first frame, one more each frame) and lets go.
struct AimedShot {
  int turn;
  int aim;
  int hold;
};

inline std::string aimed_shot(const AimedShot& s) {
  std::string out = "# turn at " + std::to_string(s.turn) + "\n";
  int f = s.turn + 3;
  if (s.aim != 0) {
    const char* key = s.aim > 0 ? "Up" : "Down";
    const int frames = s.aim > 0 ? s.aim : -s.aim;
    out += std::to_string(f) + " down " + key + "\n" + std::to_string(f + frames) + " up " + key +
           "\n";
    f += frames + 2;
  }
  return out + std::to_string(f) + " down A\n" + std::to_string(f + s.hold) + " up A\n";
}

inline std::string aimed_shots(const std::vector<AimedShot>& shots) {
  std::string out;
  for (const AimedShot& s : shots) out += aimed_shot(s);
  return out;
}

// Stage 1 (map 1): the player at x 770 shoots right at the CPU at x 1048, ten turns. The CPU
// repairs itself once and its shield swallows two shots; the tenth shot destroys it. A supply
// plane comes in the CPU's fifth turn and its crate lands on the player's tank.
const std::vector<AimedShot> STAGE_ONE_SHOTS = {
    {222, 45, 46},   {749, 0, 46},    {1228, 0, 42},  {1718, 0, 42},   {2208, 25, 46},
    {2737, -10, 40}, {3254, -36, 39}, {3741, 25, 40}, {4284, -15, 39}, {4767, 15, 42},
};
constexpr int STAGE_ONE_LAST_TURN = 4767;
constexpr int STAGE_ONE_WON = 4950;  // the CPU's tank is destroyed
constexpr int PLANE = 2487;          // the supply plane's first sound
constexpr int CRATE_TAKEN = 2657;    // its item lands in the player's fourth place
constexpr int STAGE_TWO_SHOP = 5240;

// From power-up to the last shot of stage 1.
inline std::string stage_one_script() {
  return "# a coin, START, BUTTON1 takes tank 0\n"
         "10 tap 5\n20 tap 1\n40 tap A\n"
         "# the shop: RIGHT, RIGHT to the heavy shot (3000), BUTTON1; LEFT to the double shot\n"
         "# (4000), BUTTON1; UP wraps to cell 10, RIGHT to the exit cell, BUTTON1 leaves\n"
         "70 tap Right\n74 tap Right\n78 tap A\n82 tap Left\n86 tap A\n90 tap Up\n94 tap Right\n"
         "98 tap A\n"
         "# stage 1: every turn one aimed shot at the CPU\n" +
         aimed_shots(STAGE_ONE_SHOTS);
}

}  // namespace e2e
