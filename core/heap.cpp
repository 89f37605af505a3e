#include "core/heap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// More large blocks than a scene ever holds at once; past this the C allocator serves them.
constexpr int POOL_BLOCKS = 128;
// Prepared pages touched a frame: new pages cost 15 to 50 us each on a loaded machine, so a
// slice stays well inside a frame's share of processor time.
constexpr size_t SLICE_BYTES = size_t{64} << 10;
// A block made for a request of a class up to this gets a spare of its class, touched by
// heap_step over the next frames: a scene that loads its pictures one by one as it goes (the
// title's) then finds each next block resident. Bigger blocks are prepared at start-up.
constexpr size_t SPARE_MAX_CAPACITY = size_t{512} << 10;
constexpr size_t PAGE_BYTES = 4096;

struct PoolBlock {
  char* base = nullptr;
  size_t capacity = 0;
  size_t size = 0;  // what the current holder asked for
  int in_use = 0;
  size_t touch_end = 0;  // bytes heap_step still has to touch up to (prepared and spare blocks)
  size_t touched = 0;
};

struct HeapState {
  std::mutex lock;
  std::array<PoolBlock, POOL_BLOCKS> blocks;
  int made = 0;
  int prepared = 0;  // heap_prepare has made its blocks
};

HeapState heap;

// Capacities are powers of two, so the blocks a set-up frees serve the next set-up's pictures
// even where their sizes differ a little; pages past what a holder touches never become resident.
size_t capacity_for(size_t size) {
  size_t capacity = HEAP_LARGE_BYTES;
  while (capacity < size && capacity <= (SIZE_MAX >> 1)) capacity <<= 1;
  return capacity;
}

// A free block for size: one of its class, else one of the class above (a ground lower than the
// tallest takes the tallest's blocks); -1 when there is none. Bigger blocks are not lent to small
// requests: a small picture that stays would keep a set-up's block from its set-up.
int free_block_for(size_t size) {
  const size_t capacity = capacity_for(size);
  int above = -1;
  for (int i = 0; i < POOL_BLOCKS; ++i) {
    const PoolBlock& b = heap.blocks[i];
    if (!b.base || b.in_use) continue;
    if (b.capacity == capacity) return i;
    if (b.capacity == capacity * 2 && above < 0) above = i;
  }
  return above;
}

// A new block in an empty entry; -1 when the pool is full or memory is out.
int make_block(size_t size) {
  for (int i = 0; i < POOL_BLOCKS; ++i) {
    PoolBlock& b = heap.blocks[i];
    if (b.base) continue;
    const size_t capacity = capacity_for(size);
    b.base = static_cast<char*>(std::malloc(capacity));
    if (!b.base) return -1;
    b.capacity = capacity;
    ++heap.made;
    return i;
  }
  return -1;
}

// The pool entry whose block starts at p; -1 for a block of the C allocator.
int pool_index(const void* p) {
  for (int i = 0; i < POOL_BLOCKS; ++i) {
    if (heap.blocks[i].base == p) return i;
  }
  return -1;
}

// A new block that heap_step touches up to size bytes.
void make_ready(size_t size) {
  const int i = make_block(size);
  if (i < 0) return;
  heap.blocks[i].touch_end = size;
  heap.blocks[i].touched = 0;
}

// Free blocks too small for size go back to the C allocator before a bigger one is made: they
// would stay resident and unused, and their memory can make up the new block.
void release_smaller(size_t size) {
  for (PoolBlock& b : heap.blocks) {
    if (!b.base || b.in_use || b.capacity >= size) continue;
    std::free(b.base);
    b = PoolBlock{};
  }
}

void* take_large(size_t size) {
  // No power of two holds it: the C allocator refuses it.
  if (capacity_for(size) < size) return std::malloc(size);
  std::lock_guard<std::mutex> guard(heap.lock);
  int i = free_block_for(size);
  if (i < 0) {
    release_smaller(size);
    i = make_block(size);
    if (i >= 0 && heap.blocks[i].capacity <= SPARE_MAX_CAPACITY) make_ready(size);
  }
  if (i < 0) return std::malloc(size);
  PoolBlock& b = heap.blocks[i];
  b.in_use = 1;
  b.size = size;
  return b.base;
}

}  // namespace

void heap_start() {
#if defined(__GLIBC__)
  // Large blocks of other libraries from the heap rather than their own mappings, and freed
  // memory kept, so their pages too stay resident from one scene to the next.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

void* heap_malloc(size_t size) {
  return size >= HEAP_LARGE_BYTES ? take_large(size) : std::malloc(size ? size : 1);
}

void* heap_calloc(size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) return nullptr;
  void* block = heap_malloc(count * size);
  if (block) std::memset(block, 0, count * size);
  return block;
}

void* heap_realloc(void* block, size_t size) {
  if (!block) return heap_malloc(size);
  size_t held = 0;
  {
    std::lock_guard<std::mutex> guard(heap.lock);
    const int i = pool_index(block);
    if (i < 0) return std::realloc(block, size ? size : 1);
    if (size <= heap.blocks[i].capacity) {
      heap.blocks[i].size = size;
      return block;
    }
    held = heap.blocks[i].size;
  }
  void* grown = heap_malloc(size);
  if (!grown) return nullptr;
  std::memcpy(grown, block, held);
  heap_free(block);
  return grown;
}

void heap_free(void* block) {
  if (!block) return;
  {
    std::lock_guard<std::mutex> guard(heap.lock);
    const int i = pool_index(block);
    if (i >= 0) {
      heap.blocks[i].in_use = 0;
      return;
    }
  }
  std::free(block);
}

void heap_prepare(const size_t* sizes, int count) {
  std::lock_guard<std::mutex> guard(heap.lock);
  if (heap.prepared) return;  // a second start-up finds them made
  heap.prepared = 1;
  for (int k = 0; k < count; ++k) make_ready(sizes[k]);
}

void heap_unprepare(const size_t* sizes, int count) {
  std::lock_guard<std::mutex> guard(heap.lock);
  for (int k = 0; k < count; ++k) {
    for (PoolBlock& b : heap.blocks) {
      if (!b.base || b.in_use || b.touched != 0 || b.touch_end != sizes[k]) continue;
      std::free(b.base);
      b = PoolBlock{};
      break;
    }
  }
}

void heap_step() {
  std::lock_guard<std::mutex> guard(heap.lock);
  size_t budget = SLICE_BYTES;
  for (PoolBlock& b : heap.blocks) {
    if (budget == 0) break;
    if (b.touched >= b.touch_end) continue;
    // A block already handed out is its holder's to write.
    if (b.in_use) {
      b.touch_end = 0;
      continue;
    }
    const size_t end = std::min(b.touch_end, b.touched + budget);
    // Volatile, so the writes that make the pages resident are not optimised away.
    volatile char* bytes = b.base;
    for (size_t at = b.touched; at < end; at += PAGE_BYTES) bytes[at] = 0;
    budget -= end - b.touched;
    b.touched = end;
  }
}

int heap_prepare_pending() {
  std::lock_guard<std::mutex> guard(heap.lock);
  for (const PoolBlock& b : heap.blocks) {
    if (!b.in_use && b.touched < b.touch_end) return 1;
  }
  return 0;
}

void heap_release() {
  std::lock_guard<std::mutex> guard(heap.lock);
  for (PoolBlock& b : heap.blocks) {
    if (!b.base || b.in_use) continue;
    std::free(b.base);
    b = PoolBlock{};
  }
  heap.prepared = 0;
}

int heap_blocks_made() {
  std::lock_guard<std::mutex> guard(heap.lock);
  return heap.made;
}

int heap_blocks_in_use() {
  std::lock_guard<std::mutex> guard(heap.lock);
  int n = 0;
  for (const PoolBlock& b : heap.blocks) n += b.in_use;
  return n;
}
