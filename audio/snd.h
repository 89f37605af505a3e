// Audio: sound effects, shot sounds and the one looping music track, over SDL_mixer.
#pragma once

#include <SDL.h>

#include <cstdint>

// Loads an effect chunk from the stream (not closed here) into the slot of the id's table
// position; returns the slot, or -1 when the id is not an effect or loading failed.
int snd_load_chunk(SDL_RWops* stream, uint32_t id);
