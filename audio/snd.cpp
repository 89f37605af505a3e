#include "audio/snd.h"

#include <SDL_mixer.h>

int snd_load_chunk(SDL_RWops* stream, uint32_t id) {
  (void)stream;
  (void)id;
  return -1;
}
