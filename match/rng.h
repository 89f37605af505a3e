// Trigonometry tables and the random generator: whole-degree sine and cosine lookups and the
// one MT19937 stream every chance in the game is drawn from, seeded with a fixed key.
#pragma once

#include <array>
#include <cstdint>

// Entries 0..360 hold sin/cos of that many degrees; negative angles a read entry a + 360.
constexpr int TRIG_ENTRIES = 361;
extern std::array<double, TRIG_ENTRIES> sin_table;
extern std::array<double, TRIG_ENTRIES> cos_table;

// Fills both tables; called once, first thing at start-up.
void init_trig_tables();
// Seeds the generator from the fixed key {0x123, 0x234, 0x345, 0x456}; called once after the
// tables and never again while the program runs.
void seed_random();
// One raw 32-bit output of the generator.
uint32_t random_u32();
// 0..n-1 from the top 31 bits of one output (n >= 1); the only way game code draws chance.
int random_below(int n);
// base raised to the whole power n (n >= 0), for bases whose powers stay in the normal range:
// the correctly rounded result, so the same bits on every platform (C libraries' pow differ in
// the last bits; glibc's gives these values). Game code takes whole powers only through this.
double power_whole(double base, int n);
// Writes value in base radix (2..36, digits then capitals), NUL-terminated; returns buffer.
char* number_to_text(uint32_t value, char* buffer, int radix);
