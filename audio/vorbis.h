// An Ogg Vorbis file's set-up header read as bits before the decoder sees it: libvorbis takes a
// codebook of no dimensions and divides by that dimension once it decodes sound with it, which
// kills the process (SIGFPE) whatever the caller does. The game's sound loader and tollvane-pack
// both ask here.
#pragma once

#include <cstddef>
#include <cstdint>

enum VorbisShape {
  VORBIS_NOT_OGG,        // the bytes do not start with an Ogg page: for other readers to judge
  VORBIS_DECODABLE,      // nothing in the headers that the decoder trips on; damaged or missing
                         // headers count here too, since the decoder refuses those by itself
  VORBIS_TRIPS_DECODER,  // a set-up header the decoder accepts and then fails on by a crash
};

// How the decoder would fare with every Vorbis stream in the bytes.
VorbisShape vorbis_shape(const uint8_t* data, size_t size);
