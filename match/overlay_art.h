// Pictures drawn over the battle view: stage and round banners, winner and draw banners, the
// round-win stars and centre emblem, rank badges, the sudden-death banner and the ambient
// particles of each map, of sudden death and of rain.
#pragma once

#include <array>

#include "assets/res.h"

// "STAGE" banner (160 x 36) at (57 or 38, 42) and the stage digits (36 x 40) at x + 168 + 38k,
// y 40. Digit 0 has a fixed id; 1-9 are ours.
constexpr ResId STAGE_BANNER = 0xFDC02BBC;
constexpr std::array<ResId, 10> STAGE_DIGITS = {0xFDC06584, 0xFC210001, 0xFC210002, 0xFC210003,
                                                0xFC210004, 0xFC210005, 0xFC210006, 0xFC210007,
                                                0xFC210008, 0xFC210009};
// "ROUND" banner (140 x 36) at (70, 40) and the round numbers 1-5 (36 x 40) at (218, 40).
constexpr ResId ROUND_BANNER = 0xFDC19F94;
constexpr std::array<ResId, 5> ROUND_NUMBERS = {0xFDC1E90C, 0xFDC1C6EC, 0xFDC1CF74, 0xFDC1D7FC,
                                                0xFDC1E084};

// Winner banners (227 x 44, at y 50): slot 0 and slot 1 between two humans, a human beating
// the CPU, the CPU winning.
constexpr ResId WINNER_BANNER_SLOT0 = 0xFDBDE450;
constexpr ResId WINNER_BANNER_SLOT1 = 0xFDBE2B98;
constexpr ResId WINNER_BANNER_HUMAN = 0xFDBD92C0;
constexpr ResId WINNER_BANNER_CPU = 0xFDBE72E0;
constexpr ResId DRAW_BANNER = 0xFDC168F4;  // 226 x 44 at (47, 60)

// Round-win stars (11 x 11, 12 apart) and the centre emblem (30 x 14 at (145, 4)).
constexpr ResId STAR_FULL = 0xFDC19EC4;
constexpr ResId STAR_EMPTY = 0xFDC19DF4;
constexpr ResId CENTRE_EMBLEM = 0xFDC1F194;

// Rank badges, levels 0-9, 10 x 10, drawn 20 left of and 2 below the tank's pixel.
constexpr std::array<ResId, 10> RANK_BADGES = {0xFDC0F84C, 0xFDC0F284, 0xFDC0FA9C, 0xFDC0F5FC,
                                               0xFDC0FBC4, 0xFDC0F15C, 0xFDC0F974, 0xFDC0F4D4,
                                               0xFDC0F724, 0xFDC0F3AC};

// "SUDDEN DEATH" (220 x 40) dropping to y 50 at x 50.
constexpr ResId SUDDEN_DEATH_BANNER = 0xFDBEE504;

// Ambient particles: sets 1-12 belong to the maps, 13 to sudden death, 14 to rain (set 0 is
// never shown). Each set is up to 10 frames of a small picture drawn from its top-left corner,
// ending at the first 0; sets 7, 8, 11 and 12 share one picture list. Ours: 0xFC220000 +
// set x 0x10 + frame.
constexpr int PARTICLE_SETS = 15;
constexpr std::array<int, PARTICLE_SETS> PARTICLE_SET_SIZES = {8, 10, 8, 10, 6, 6, 8, 8,
                                                               8, 6,  4, 8,  8, 3, 3};
constexpr int particle_picture_set(int set) {
  return (set == 8 || set == 11 || set == 12) ? 7 : set;
}
using ParticleFrames = std::array<ResId, 10>;
constexpr std::array<ParticleFrames, PARTICLE_SETS> make_particle_sets() {
  std::array<ParticleFrames, PARTICLE_SETS> sets{};
  for (int s = 0; s < PARTICLE_SETS; s++) {
    for (int f = 0; f < PARTICLE_SET_SIZES[s]; f++) {
      sets[s][f] = 0xFC220000u + particle_picture_set(s) * 0x10u + f;
    }
  }
  return sets;
}
constexpr std::array<ParticleFrames, PARTICLE_SETS> PARTICLE_FRAMES = make_particle_sets();
static_assert(PARTICLE_FRAMES[11][7] == PARTICLE_FRAMES[7][7] && PARTICLE_FRAMES[10][4] == 0);
