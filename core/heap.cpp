#include "core/heap.h"

#include <cstddef>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A battle set-up decodes the 1200 x 720 ground and its background and makes their textures:
// about 15 MB in flight at once. New pages cost several milliseconds a megabyte on some
// machines, which on a battle's first frame is the whole frame budget.
constexpr size_t RESERVE_BYTES = size_t{24} << 20;
// Touched a slice a frame during the first seconds of the attract cycle, so start-up and no
// single frame pays for all of it.
constexpr size_t SLICE_BYTES = size_t{512} << 10;
constexpr size_t PAGE_BYTES = 4096;

struct HeapState {
  char* reserve = nullptr;
  size_t touched = 0;
};

HeapState heap;

}  // namespace

void heap_reserve_start() {
#if defined(__GLIBC__)
  // Large blocks from the heap rather than their own mappings, and freed memory kept, so the
  // pages touched once stay ready for the next picture.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  if (heap.reserve) return;
  heap.reserve = static_cast<char*>(std::malloc(RESERVE_BYTES));
  heap.touched = 0;
}

void heap_reserve_step() {
  if (!heap.reserve) return;
  size_t end =
      heap.touched + SLICE_BYTES < RESERVE_BYTES ? heap.touched + SLICE_BYTES : RESERVE_BYTES;
  // Volatile, so the writes that make the pages resident are not optimised away.
  volatile char* bytes = heap.reserve;
  for (size_t at = heap.touched; at < end; at += PAGE_BYTES) bytes[at] = 0;
  heap.touched = end;
  if (heap.touched >= RESERVE_BYTES) heap_reserve_release();
}

void heap_reserve_release() {
  std::free(heap.reserve);
  heap.reserve = nullptr;
}

int heap_reserve_pending() {
  return heap.reserve != nullptr;
}
