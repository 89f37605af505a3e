#include "match/rng.h"

#include "match/trig_values.h"

std::array<double, TRIG_ENTRIES> sin_table{};
std::array<double, TRIG_ENTRIES> cos_table{};

namespace {

constexpr int MT_N = 624;
constexpr int MT_M = 397;
constexpr uint32_t MT_MATRIX_A = 0x9908b0dfu;
constexpr uint32_t MT_UPPER = 0x80000000u;
constexpr uint32_t MT_LOWER = 0x7fffffffu;

// The generator lives for the whole run. An index of N + 1 means "never seeded": the first
// draw then falls back to the default seed 5489.
struct RngState {
  std::array<uint32_t, MT_N> mt{};
  int index = MT_N + 1;
};

RngState rng;

void seed_single(uint32_t seed) {
  rng.mt[0] = seed;
  for (int i = 1; i < MT_N; i++) {
    uint32_t prev = rng.mt[i - 1];
    rng.mt[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
  }
  rng.index = MT_N;
}

void seed_array(const uint32_t* key, int key_length) {
  seed_single(19650218u);
  int i = 1;
  int j = 0;
  for (int k = (MT_N > key_length ? MT_N : key_length); k > 0; k--) {
    uint32_t prev = rng.mt[i - 1];
    rng.mt[i] =
        (rng.mt[i] ^ ((prev ^ (prev >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
    i++;
    j++;
    if (i >= MT_N) {
      rng.mt[0] = rng.mt[MT_N - 1];
      i = 1;
    }
    if (j >= key_length) j = 0;
  }
  for (int k = MT_N - 1; k > 0; k--) {
    uint32_t prev = rng.mt[i - 1];
    rng.mt[i] = (rng.mt[i] ^ ((prev ^ (prev >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
    i++;
    if (i >= MT_N) {
      rng.mt[0] = rng.mt[MT_N - 1];
      i = 1;
    }
  }
  rng.mt[0] = 0x80000000u;
}

uint32_t twist_pair(uint32_t a, uint32_t b, uint32_t far) {
  uint32_t y = (a & MT_UPPER) | (b & MT_LOWER);
  return far ^ (y >> 1) ^ ((y & 1u) ? MT_MATRIX_A : 0u);
}

void regenerate() {
  if (rng.index == MT_N + 1) seed_single(5489u);
  for (int k = 0; k < MT_N; k++) {
    rng.mt[k] = twist_pair(rng.mt[k], rng.mt[(k + 1) % MT_N], rng.mt[(k + MT_M) % MT_N]);
  }
  rng.index = 0;
}

// A double-double: the unevaluated sum hi + lo, |lo| at most half a unit of hi's last place.
struct Wide {
  double hi, lo;
};

// hi + lo renormalised (|a| >= |b|): exact.
Wide quick_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// The exact product of two doubles as a double-double (Dekker's product with Veltkamp's
// split); plain operations only, so no platform's fused multiply-add is needed.
Wide exact_product(double a, double b) {
  constexpr double SPLIT = 134217729.0;  // 2^27 + 1
  const double ca = SPLIT * a, cb = SPLIT * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Wide wide_product(Wide x, Wide y) {
  const Wide p = exact_product(x.hi, y.hi);
  return quick_sum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

}  // namespace

// Squaring and multiplying in double-double keeps about 100 bits, so rounding the result once
// at the end gives the correctly rounded power.
double power_whole(double base, int n) {
  Wide result{1.0, 0.0};
  Wide square{base, 0.0};
  for (; n > 0; n >>= 1) {
    if (n & 1) result = wide_product(result, square);
    if (n > 1) square = wide_product(square, square);
  }
  return result.hi + result.lo;
}

// The values are written out rather than computed so that every platform plays alike.
void init_trig_tables() {
  static_assert(TRIG_VALUE_ENTRIES == TRIG_ENTRIES);
  sin_table = TRIG_SIN;
  cos_table = TRIG_COS;
}

void seed_random() {
  static constexpr std::array<uint32_t, 4> KEY = {0x123, 0x234, 0x345, 0x456};
  seed_array(KEY.data(), static_cast<int>(KEY.size()));
}

uint32_t random_u32() {
  if (rng.index >= MT_N) regenerate();
  uint32_t y = rng.mt[rng.index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

int random_below(int n) {
  if (n < 1) n = 1;  // a zero modulus would fault; callers always pass n >= 1
  return static_cast<int>((random_u32() >> 1) % static_cast<uint32_t>(n));
}

char* number_to_text(uint32_t value, char* buffer, int radix) {
  if (radix < 2 || radix > 36) radix = 10;
  char digits[33];
  int count = 0;
  do {
    uint32_t d = value % static_cast<uint32_t>(radix);
    digits[count++] = static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10));
    value /= static_cast<uint32_t>(radix);
  } while (value != 0);
  for (int i = 0; i < count; i++) buffer[i] = digits[count - 1 - i];
  buffer[count] = '\0';
  return buffer;
}
