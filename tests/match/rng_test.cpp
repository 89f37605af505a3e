#include "match/rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "battle/shell.h"

namespace {

// An independent transcription of the published MT19937 algorithm (block generation with the
// two-entry magic table), used only to check the game's generator output for output.
struct ReferenceMt {
  uint32_t mt[624];
  int mti = 625;

  void init_genrand(uint32_t s) {
    mt[0] = s;
    for (mti = 1; mti < 624; mti++) {
      mt[mti] = 1812433253u * (mt[mti - 1] ^ (mt[mti - 1] >> 30)) + static_cast<uint32_t>(mti);
    }
  }
  void init_by_array(const uint32_t* key, int len) {
    init_genrand(19650218u);
    int i = 1, j = 0;
    for (int k = 624 > len ? 624 : len; k; k--) {
      mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + key[j] + j;
      if (++i >= 624) {
        mt[0] = mt[623];
        i = 1;
      }
      if (++j >= len) j = 0;
    }
    for (int k = 623; k; k--) {
      mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - i;
      if (++i >= 624) {
        mt[0] = mt[623];
        i = 1;
      }
    }
    mt[0] = 0x80000000u;
  }
  uint32_t genrand() {
    static const uint32_t mag01[2] = {0u, 0x9908b0dfu};
    uint32_t y;
    if (mti >= 624) {
      if (mti == 625) init_genrand(5489u);
      int kk = 0;
      for (; kk < 624 - 397; kk++) {
        y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7fffffffu);
        mt[kk] = mt[kk + 397] ^ (y >> 1) ^ mag01[y & 1u];
      }
      for (; kk < 623; kk++) {
        y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7fffffffu);
        mt[kk] = mt[kk + (397 - 624)] ^ (y >> 1) ^ mag01[y & 1u];
      }
      y = (mt[623] & 0x80000000u) | (mt[0] & 0x7fffffffu);
      mt[623] = mt[396] ^ (y >> 1) ^ mag01[y & 1u];
      mti = 0;
    }
    y = mt[mti++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= (y >> 18);
    return y;
  }
};

TEST(Random, FixedKeyMatchesReferenceAcrossSeveralBlocks) {
  const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
  ReferenceMt ref;
  ref.init_by_array(key, 4);
  seed_random();
  for (int i = 0; i < 3000; i++) ASSERT_EQ(random_u32(), ref.genrand()) << "output " << i;
}

TEST(Random, FirstOutputsOfTheFixedKeyArePinned) {
  // The opening of the reference implementation's own test run with the same key.
  const uint32_t expected[5] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
  seed_random();
  for (uint32_t e : expected) EXPECT_EQ(random_u32(), e);
}

TEST(Random, BelowTakesTopBitsModuloN) {
  seed_random();
  // First output 1067595299 >> 1 = 533797649.
  EXPECT_EQ(random_below(1200), 533797649 % 1200);
  EXPECT_EQ(random_below(1), 0);
  for (int i = 0; i < 2000; i++) {
    int v = random_below(2);
    ASSERT_TRUE(v == 0 || v == 1);
  }
  for (int i = 0; i < 2000; i++) {
    int v = random_below(0x7fffffff);
    ASSERT_GE(v, 0);
  }
}

TEST(Random, ReseedingGivesTheSameSequence) {
  seed_random();
  std::vector<int> a;
  for (int i = 0; i < 50; i++) a.push_back(random_below(720));
  seed_random();
  for (int i = 0; i < 50; i++) EXPECT_EQ(random_below(720), a[i]);
}

TEST(TrigTables, KeyEntries) {
  init_trig_tables();
  EXPECT_DOUBLE_EQ(sin_table[90], 1.0);
  EXPECT_DOUBLE_EQ(cos_table[180], -1.0);
  EXPECT_EQ(sin_table[0], 0.0);
  EXPECT_NE(sin_table[360], 0.0);
  EXPECT_LT(std::fabs(sin_table[360]), 1e-15);
}

// The tables are written out so that every platform holds the same values; these are the values
// the Linux build always computed with glibc, bit for bit (any change moves every trace).
TEST(TrigTables, EveryEntryIsTheHostLibrarysValue) {
  init_trig_tables();
  for (int i = 0; i < TRIG_ENTRIES; i++) {
    const double r = i * 3.141592653589793 / 180.0;
    EXPECT_EQ(sin_table[i], std::sin(r)) << "sin of " << i << " degrees";
    EXPECT_EQ(cos_table[i], std::cos(r)) << "cos of " << i << " degrees";
  }
}

// An independent look at the same values: each lies within one unit in the last place of the
// sine and cosine taken in extended precision, so no entry is a slip of transcription.
TEST(TrigTables, EveryEntryIsWithinAUnitOfTheExtendedPrecisionValue) {
  init_trig_tables();
  for (int i = 0; i < TRIG_ENTRIES; i++) {
    const long double r = i * 3.141592653589793 / 180.0;
    for (const auto& [table, exact] :
         {std::pair{sin_table[i], std::sin(r)}, std::pair{cos_table[i], std::cos(r)}}) {
      const double nearest = static_cast<double>(exact);
      const double unit = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
      EXPECT_LE(std::fabs(table - nearest), unit) << i << " degrees";
    }
  }
}

// Whole powers are the platform-independent stand-in for std::pow. Over every power the game
// takes (the shell drag factor of each shot kind to any flight time, the banner's 0.875^29) they
// must be the very values glibc's pow gave the Linux build.
TEST(PowerWhole, IsTheHostPowOverEveryPowerTheGameTakes) {
  for (const ShotKind& kind : SHOT_KIND_TABLE) {
    const double q = 1.0 - kind.drag / kind.mass;
    for (int n = 0; n <= 400; n++) ASSERT_EQ(power_whole(q, n), std::pow(q, n)) << q << "^" << n;
  }
  EXPECT_EQ(power_whole(0.875, 29), std::pow(0.875, 29));
}

// Correct rounding: exact where the power is a double, and the nearer double where glibc's pow
// is a hair past the half-way point (0.998^548, checked in exact rational arithmetic: the
// result's error is 0.498 units in the last place, glibc's 0.502).
TEST(PowerWhole, IsCorrectlyRounded) {
  double exact = 1.0;
  for (int n = 0; n <= 33; n++, exact *= 1.5) EXPECT_EQ(power_whole(1.5, n), exact) << n;
  EXPECT_EQ(power_whole(2.0, 60), 1152921504606846976.0);
  EXPECT_EQ(power_whole(-3.0, 5), -243.0);
  EXPECT_EQ(power_whole(1.0 - 0.002, 548), 0x1.55d9cd13a7e89p-2);
}

TEST(NumberToText, Radixes) {
  struct Case {
    uint32_t value;
    int radix;
    const char* text;
  };
  const Case cases[] = {{0, 10, "0"},
                        {255, 16, "FF"},
                        {4294967295u, 10, "4294967295"},
                        {4294967295u, 16, "FFFFFFFF"},
                        {5, 2, "101"},
                        {35, 36, "Z"},
                        {1234, 10, "1234"}};
  for (const Case& c : cases) {
    char buf[40];
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(number_to_text(c.value, buf, c.radix), buf);
    EXPECT_STREQ(buf, c.text);
  }
}

}  // namespace
