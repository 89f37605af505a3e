// Limits on what the game takes from its archive: the archive reader, the image reader and
// tollvane-pack (which refuses whatever the game would drop) all read them from here.
#pragma once

#include <cstdint>

// The archive file's size; a bigger file counts as no archive at all, so the directory of a huge or
// padded file cannot take the machine's memory. Our own pack is about 5 MB; this leaves
// room for replacement art with long OGG tracks for all 23 music ids (3 minutes at 160 kbit/s is
// about 3.6 MB each) and large pictures besides.
constexpr uint64_t RES_MAX_ARCHIVE_BYTES = uint64_t{256} << 20;
// One entry's uncompressed size; no entry of ours comes near it. A bigger claim (a damaged entry
// or a zip bomb) counts as missing.
constexpr uint64_t RES_MAX_ENTRY_BYTES = uint64_t{64} << 20;
// One picture frame: its longest side and its pixels; one picture: all its frames' pixels.
// Frames beyond these are not decoded (they draw nothing).
constexpr uint32_t RES_MAX_FRAME_SIDE = 16384;
constexpr uint64_t RES_MAX_FRAME_PIXELS = uint64_t{4} << 20;
constexpr uint64_t RES_MAX_PICTURE_PIXELS = uint64_t{16} << 20;
// Decoded pictures held at once by the sprite cache (4 bytes a pixel for a frame's texture and
// as much again for a kept surface). A picture that would go past it counts as missing until
// the next scene entry empties the cache. Our own pack peaks at 5.5 MB (measured over the whole
// attract cycle and a two-player battle with its kept ground); the budget is over 40 times that,
// so replacement art has plenty of room, and 4 pictures at the per-picture limit.
constexpr uint64_t RES_MAX_DECODED_BYTES = uint64_t{256} << 20;
