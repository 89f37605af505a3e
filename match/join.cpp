/*
 * Turns a START press into a joined player: a per-player latch lets a held button join only once,
 * and a credit is spent only for a slot not yet playing. Each join plays the join sound and adds
 * one to the stored play counter.
 */
#include "match/join.h"

#include <cstdint>

#include "audio/snd.h"
#include "cabinet/credits.h"
#include "cabinet/eeprom.h"
#include "input/inp.h"
#include "match/match.h"
#include "match/players.h"

namespace {

constexpr int SOUND_PLAYER_JOINED = 0x102;

}  // namespace

int join_edge(int player) {
  if (!inp_start_held(player)) {
    inp_latch_set(LATCH_START, player, 0);
    return 0;
  }
  if (inp_latch_get(LATCH_START, player)) return 0;
  inp_latch_set(LATCH_START, player, 1);
  // The active check comes first, so a player already in the game never spends a credit.
  if (player_slot_active(player) || !credit_consume()) return 0;
  snd_play_sfx(SOUND_PLAYER_JOINED);
  match_join(player);
  join_count_play();
  return 1;
}

// The counter wraps at its 32-bit limit rather than overflowing.
void join_count_play() {
  const uint32_t plays = static_cast<uint32_t>(eeprom_read_u32(EE_PLAY_COUNTER)) + 1u;
  eeprom_write_u32(EE_PLAY_COUNTER, static_cast<int32_t>(plays));
}
