// Resource archive: Resource.zip read from its file entry by entry, entries found by their
// 32-bit id (named "%08X") and handed to the picture loader or the sound loader that the drawing
// and audio modules install, or else to the raw buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Key of an archive entry. 1-255 music, 256-511 sound effects, everything else pictures.
using ResId = uint32_t;

struct Sprite;

// Size of the raw buffer that receives entries that are neither pictures nor sounds.
constexpr size_t RES_RAW_SIZE = 2048;

enum ResKind { RES_NONE, RES_IMAGE, RES_SOUND, RES_RAW };

// What res_load produced; only the field of the kind is meaningful.
struct ResLoaded {
  ResKind kind = RES_NONE;
  Sprite* sprite = nullptr;      // RES_IMAGE: the picture, already in the sprite cache
  int sound_slot = -1;           // RES_SOUND: the chunk slot that now holds the sound
  const uint8_t* raw = nullptr;  // RES_RAW: the raw buffer (RES_RAW_SIZE bytes)
  size_t raw_size = 0;           // RES_RAW: how many bytes this load copied into it
};

// A loader takes one whole entry: the picture loader returns the picture (already in the sprite
// cache) or null, the sound loader the chunk slot it filled or -1. Without a loader that kind of
// entry ends in the raw buffer.
using ResImageLoader = Sprite* (*)(const uint8_t* data, size_t size, ResId id, int keep);
using ResSoundLoader = int (*)(const uint8_t* data, size_t size, ResId id);
// The picture loader's quick look before a picture id's entry is extracted: given the entry's
// first RES_CLAIM_HEAD bytes (fewer when it is shorter), 0 when what they claim cannot fit, and
// then the entry counts as missing without being extracted; 1 otherwise.
using ResImageClaim = int (*)(const uint8_t* head, size_t size);
constexpr size_t RES_CLAIM_HEAD = 128;
// Installed by gfx_set_renderer and snd_open (null uninstalls).
void res_set_image_loader(ResImageLoader loader);
void res_set_image_claim(ResImageClaim claim);
void res_set_sound_loader(ResSoundLoader loader);

// Opens the archive beside the program (through the paths seam); entries are read from the file
// as they are loaded. 1 on success, 0 when there is no usable archive. Called once at start-up.
int res_open();
// res_open on the archive at path. Start-up calls it on a thread of its own while SDL starts, so
// it touches nothing but the archive's own state.
int res_open_file(const char* path);
// Opens a copy of the given bytes as the archive (the runner's tools and the fuzz tests).
// 1 on success, 0 when the bytes are not a zip archive.
int res_open_bytes(const uint8_t* data, size_t size);
// Releases the archive; every later lookup finds nothing. Called by the exit handler.
void res_close();
// A number that changes whenever the archive is opened or closed: what a module learned about an
// entry holds while it stays the same.
uint32_t res_archive_serial();

// Loads one resource: a picture (keep 1 keeps its pixel surfaces), a sound for ids 256-511,
// or else the first 2048 bytes into the raw buffer. RES_NONE when there is no such entry.
ResLoaded res_load(ResId id, int keep);
// res_load with keep 1: a fresh editable copy, linked into the cache even when the id is cached.
ResLoaded res_load_kept(ResId id);
// Extracts an entry into a new block the caller frees with res_free; null with
// size 0 when there is no such entry. Used for music, which streams from the block.
uint8_t* res_extract(ResId id, size_t* size);
// Frees a block returned by res_extract. Accepts null.
void res_free(void* block);

// Ids asked for (res_load, res_load_kept, res_extract) and not found, each once, in the order
// first asked; the headless runner prints them at exit. At most 8192 are recorded.
int res_missing_count();
// The index-th missing id (0-based), or 0 when index is out of range.
ResId res_missing_id(int index);
// Records id as missing (the image reader, for a picture past the decoded-picture budget).
void res_note_missing(ResId id);
// Entries in the open archive; 0 when there is none (the operator's check).
int res_entry_count();
// 1 when the open archive has an entry named for id, whether or not it can be read (the
// operator's check tells a missing entry from a damaged one).
int res_has(ResId id);
// Entries whose whole extraction was started since start-up (tests bound it).
int res_extraction_count();
