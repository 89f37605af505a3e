// The RIFF WAVE container looked at as bytes before any decoder sees it: SDL's reader believes a
// chunk's claimed size and asks for that much memory (4 GB for a 1 KB file that claims it)
// before it finds the file shorter. The game's sound loader and tollvane-pack both ask here.
#pragma once

#include <cstddef>
#include <cstdint>

enum WavShape {
  WAV_WHOLE,      // every chunk up to the sound data, that one included, lies within the bytes
  WAV_CUT_SHORT,  // a chunk runs past the end of the bytes
  WAV_NO_DATA,    // the chunks end without sound data
};

// 1 when the bytes start as a RIFF WAVE file.
int wav_is_riff_wave(const uint8_t* data, size_t size);
// How the chunks of a RIFF WAVE file lie within its bytes (the 12-byte file header skipped).
WavShape wav_shape(const uint8_t* data, size_t size);
