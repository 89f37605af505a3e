// The large-block pool: blocks of HEAP_LARGE_BYTES and more (decoded pictures and their
// textures, extracted archive entries, music) are kept for the whole run once made and handed
// out again, so scene entries and battle set-ups reuse resident pages instead of asking the
// system for fresh ones. Smaller blocks go straight to the C allocator.
#pragma once

#include <cstddef>

// Requests of this size and more are served from the pool.
constexpr size_t HEAP_LARGE_BYTES = size_t{64} << 10;

// Start-up, before anything large is allocated: sets the C allocator to keep freed memory (for
// the large blocks of libraries that do not allocate through the pool).
void heap_start();

// malloc, calloc, realloc and free over the pool; start-up installs them as SDL's allocator.
// heap_free and heap_realloc also take blocks the C allocator made. Safe from any thread.
void* heap_malloc(size_t size);
void* heap_calloc(size_t count, size_t size);
void* heap_realloc(void* block, size_t size);
void heap_free(void* block);

// Start-up: makes pool blocks ready for these sizes, whose pages heap_step then touches a slice a
// frame, so that the first battle set-up finds them resident too.
void heap_prepare(const size_t* sizes, int count);
// Start-up, once it is known that nothing will ask for them (before the first heap_step): gives
// back prepared blocks of these sizes that are neither handed out nor touched.
void heap_unprepare(const size_t* sizes, int count);
// Once a frame, after its present: touches the next slice of the prepared blocks.
void heap_step();
// 1 while part of the prepared blocks is still to be touched.
int heap_prepare_pending();
// The exit handler: gives the pool's free blocks back to the C allocator.
void heap_release();

// Pool blocks made since start (tests bound it: a set-up after the first makes none).
int heap_blocks_made();
// Pool blocks handed out now.
int heap_blocks_in_use();
