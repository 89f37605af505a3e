// The large-block pool: which requests it serves and when it makes a block, and the rule it is
// there for: once the first battle has been set up, a battle set-up asks the C allocator for no
// large block.
#include "core/heap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/startup.h"
#include "tests/support/attract_fixture.h"

// Every request the C allocator gets, counted by size: the test binary puts itself in front of
// the C library's allocator (not under AddressSanitizer, which has its own).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_TEST_NO_MALLOC_HOOK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
#define TV_TEST_NO_MALLOC_HOOK 1
#endif

namespace {

std::atomic<int> large_requests{0};

// The game's start-up installs the pool as SDL's allocator before SDL allocates anything; this
// binary does the same before any test runs.
const int pool_installed = [] {
  heap_start();
  SDL_SetMemoryFunctions(heap_malloc, heap_calloc, heap_realloc, heap_free);
  return 1;
}();

}  // namespace

#ifndef TV_TEST_NO_MALLOC_HOOK
namespace {

void note_request(size_t size) {
  if (size >= HEAP_LARGE_BYTES) large_requests.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept {
  note_request(size);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
  note_request(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) noexcept {
  note_request(size);
  return __libc_realloc(block, size);
}
}
constexpr int HOOKED = 1;
#else
constexpr int HOOKED = 0;
#endif

namespace {

constexpr size_t KB = 1024;

TEST(HeapPool, LargeRequestsReuseAFreeBlockOfTheirClassAndOnlyThen) {
  ASSERT_EQ(pool_installed, 1);
  struct Case {
    const char* what;
    size_t first, second;
    // The second request got the first's block (-1: the C allocator's choice); blocks made.
    int same_block, made;
  };
  const Case cases[] = {
      {"same size", 900 * KB, 900 * KB, 1, 1},
      {"smaller, same power of two", 1100 * KB, 1900 * KB, 1, 1},
      {"bigger class", 900 * KB, 1100 * KB, -1, 2},
      {"the class below borrows it", 1900 * KB, 900 * KB, 1, 1},
      {"two classes below gets its own, and a spare", 1900 * KB, 500 * KB, 0, 3},
      {"small requests are the C allocator's", 8 * KB, 8 * KB, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heap_release();
    const int before = heap_blocks_made();
    void* a = heap_malloc(c.first);
    ASSERT_NE(a, nullptr);
    std::memset(a, 1, c.first);
    heap_free(a);
    void* b = heap_calloc(1, c.second);
    ASSERT_NE(b, nullptr);
    if (c.same_block >= 0) {
      EXPECT_EQ(b == a, c.same_block == 1);
    }
    EXPECT_EQ(static_cast<const unsigned char*>(b)[c.second - 1], 0);  // calloc clears reuse
    EXPECT_EQ(heap_blocks_made() - before, c.made);
    heap_free(b);
  }
  heap_release();
}

TEST(HeapPool, ReallocStaysInTheBlockWhileItFitsAndKeepsTheBytesWhenItMoves) {
  void* block = heap_malloc(100 * KB);
  ASSERT_NE(block, nullptr);
  std::memset(block, 7, 100 * KB);
  EXPECT_EQ(heap_realloc(block, 120 * KB), block);  // the 128 KB class holds it
  void* moved = heap_realloc(block, 300 * KB);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(static_cast<const unsigned char*>(moved)[100 * KB - 1], 7);
  EXPECT_EQ(heap_blocks_in_use(), 1);
  heap_free(moved);
  // A block of the C allocator grows with it and is freed by it.
  void* small = heap_malloc(16);
  std::memset(small, 3, 16);
  void* grown = heap_realloc(small, 200 * KB);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(static_cast<const unsigned char*>(grown)[15], 3);
  heap_free(grown);
  EXPECT_EQ(heap_blocks_in_use(), 0);
  heap_release();
}

TEST(HeapPool, TouchingPreparedBlocksNeverWritesIntoOneHandedOut) {
  heap_release();
  const size_t sizes[] = {1500 * KB, 1500 * KB};
  heap_prepare(sizes, 2);
  EXPECT_EQ(heap_prepare_pending(), 1);
  heap_step();  // the first slice of the first block
  auto* held = static_cast<unsigned char*>(heap_malloc(1400 * KB));
  ASSERT_NE(held, nullptr);
  std::memset(held, 0x5A, 1400 * KB);
  for (int frame = 0; frame < 100 && heap_prepare_pending(); ++frame) heap_step();
  EXPECT_EQ(heap_prepare_pending(), 0);
  int intact = 1;
  for (size_t i = 0; i < 1400 * KB; ++i) intact &= held[i] == 0x5A;
  EXPECT_EQ(intact, 1);
  heap_free(held);
  heap_release();
}

// Start-up gives back the prepared blocks its renderer will not ask for: a request of a given-back
// size then makes a block of its own, one of a kept size does not, and a block already handed out
// or touched is never given back.
TEST(HeapPool, UnpreparingGivesBackOnlyUntouchedFreeBlocksOfThoseSizes) {
  heap_release();
  const size_t sizes[] = {1500 * KB, 700 * KB, 300 * KB};
  heap_prepare(sizes, 3);
  void* held = heap_malloc(300 * KB);  // takes the third before start-up drops it
  const size_t dropped[] = {700 * KB, 300 * KB, 2500 * KB};
  heap_unprepare(dropped, 3);
  EXPECT_EQ(heap_blocks_in_use(), 1);
  const int made = heap_blocks_made();
  void* kept = heap_malloc(1500 * KB);
  EXPECT_EQ(heap_blocks_made(), made);
  void* given_back = heap_malloc(700 * KB);
  EXPECT_EQ(heap_blocks_made(), made + 1);
  heap_free(given_back);
  heap_free(kept);
  heap_free(held);
  // Once heap_step has touched part of a block, that block stays.
  heap_release();
  heap_prepare(sizes, 1);
  heap_step();
  heap_unprepare(sizes, 1);
  const int made_after_step = heap_blocks_made();
  heap_free(heap_malloc(1500 * KB));
  EXPECT_EQ(heap_blocks_made(), made_after_step);
  heap_release();
}

// Battle set-ups on full-size pictures: grounds of the maps' own heights at 24 bits and
// backgrounds of the half-speed scroll's size, as the pack has them.
class BattleSetUp : public attract_test::AttractWorld {
 protected:
  attract_test::Entries extra_pictures() override {
    attract_test::Entries e;
    for (const MapEntry& m : MAP_TABLE) {
      e[m.ground] = picture24(WORLD_WIDTH, m.terrain_height, 0x40A040);
      e[m.background] = picture24(760, 458, 0x3050A0);
    }
    return e;
  }

  static std::vector<uint8_t> picture24(int w, int h, uint32_t rgb) {
    IcsImage image;
    image.depth = 24;
    image.frames = {attract_test::solid_frame(w, h, rgb)};
    return ics_write(image, ICS_ROWS_RLE);
  }

  // What a battle's set-up and first frames do with the big pictures: the round's map load, the
  // background and ground drawn, and a crater that makes the ground's texture editable.
  void set_up_battle(int map) {
    ASSERT_EQ(round_load(map), 1);
    terrain_draw_background();
    terrain_draw();
    terrain_clear_run(600, 10, 40);
    terrain_refresh();
    terrain_draw();
    SDL_RenderFlush(renderer);
  }
};

TEST_F(BattleSetUp, AfterTheFirstBattleASetUpMakesNoLargeBlock) {
  const std::array<size_t, 6> blocks = sys_battle_blocks();  // as start-up prepares them
  heap_prepare(blocks.data(), static_cast<int>(blocks.size()));
  const int prepared = heap_blocks_made();
  set_up_battle(2);  // the lowest ground first, then the tallest
  const int made = heap_blocks_made();
  EXPECT_EQ(made, prepared);  // the prepared blocks are all the first battle needs
  large_requests = 0;
  for (int map : {6, 1, 2, 12, 6}) set_up_battle(map);
  EXPECT_EQ(heap_blocks_made(), made);
  if (HOOKED) {
    EXPECT_EQ(large_requests.load(), 0);
  }
  EXPECT_GE(heap_blocks_in_use(), 3);  // the ground, its texture, the background's texture
}

}  // namespace
