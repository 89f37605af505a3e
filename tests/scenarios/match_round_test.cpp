// Two human players fight a round to its end through the real scenes: both fire at once at the
// lowest power every turn, so each shell falls back onto its own tank, until one is destroyed.
// The winner's banner slides in and the round ends on time; with "2/3" the stars count the wins
// and the second round opens with its banner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "tests/scenarios/match_game.h"
#include "tests/support/png.h"

namespace {

using namespace match_game;

constexpr int PS_ROUND_WON = 6;
constexpr int PS_DEFEATED = 5;

// A valid store with the factory settings and the given VICTORIES TO WIN byte.
std::vector<uint8_t> store_with_victories(uint8_t stored) {
  return factory_store({{EE_VICTORIES_TO_WIN, stored}});
}

Picture shot(const RunResult& r, int frame) {
  Picture p;
  EXPECT_TRUE(load_picture(r.dir + "/f" + std::to_string(frame) + ".png", p)) << frame;
  return p;
}

// A game of self-destruction: the script, where the battle starts and the frame of the first
// round win (-1 when none came).
struct Fight {
  std::string script;
  int start = -1;
  int won = -1;
};

Fight find_first_win(const std::vector<uint8_t>* eeprom) {
  Fight fight;
  std::string prefix = two_player_prefix();
  fight.start = battle_start_of(prefix, {}, eeprom);
  if (fight.start < 0) return fight;
  fight.script = prefix + both_fire_at_once(fight.start, fight.start + 3400);
  RunResult r =
      run_headless(fight.script, {"--frames", std::to_string(fight.start + 3000)}, eeprom);
  fight.won = first_state(r, PS_ROUND_WON, fight.start);
  return fight;
}

// The same game again, with shots of the given frames (f<frame>.png).
RunResult replay(const Fight& fight, const std::vector<int>& frames, int last,
                 const std::vector<uint8_t>* eeprom) {
  std::string script = fight.script;
  for (int f : frames) script += std::to_string(f) + " shot f" + std::to_string(f) + ".png\n";
  return run_headless(script, {"--frames", std::to_string(last)}, eeprom);
}

// Where the winner banner of slot 1 is drawn on the k-th frame after the win: from x 320 it
// moves 29 times, each step 7/8 of the one before, to x 47.
int banner_x(int k) {
  double v = 273.0 / ((1.0 - std::pow(0.875, 29)) * 8.0);
  double x = 320.0;
  for (int i = 0; i < k && i < 29; i++) {
    x -= v;
    v *= 0.875;
  }
  return static_cast<int>(x);
}

// Where the banner stands in p: the x at which its left 200 columns, rows 56..87, best match
// the banner at rest (x 47) in `rest`. Its transparent pixels show what lies behind, so the
// match is the best, not a perfect one.
int banner_found_at(const Picture& p, const Picture& rest) {
  int best = -1, best_score = -1;
  for (int x = 0; x < 320; x++) {
    int score = 0;
    for (int dx = 0; dx < 200 && x + dx < 320; dx++) {
      for (int y = 56; y < 88; y += 4) score += p.at(x + dx, y) == rest.at(47 + dx, y);
    }
    if (score > best_score) {
      best_score = score;
      best = x;
    }
  }
  return best;
}

TEST(MatchRound, AWinSlidesTheBannerIn29FramesAndEndsTheRound291FramesLater) {
  Fight fight = find_first_win(nullptr);
  ASSERT_GT(fight.start, 0) << "the two players never reached a battle";
  ASSERT_GT(fight.won, 0) << "nobody won";
  const int w = fight.won;
  std::vector<int> frames = {w + 100};
  for (int k = 1; k <= 30; k++) frames.push_back(w + k);
  RunResult r = replay(fight, frames, w + 300, nullptr);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(first_state(r, PS_ROUND_WON, fight.start), w);
  // Player 1 (slot 0) destroyed its own tank first; player 2 takes the round and the match.
  EXPECT_EQ(slot_of(r.frames[w], 0)["state"].as_int(), PS_DEFEATED);
  EXPECT_EQ(slot_of(r.frames[w], 0)["tank"]["hp"].as_int(), 0);
  EXPECT_EQ(slot_of(r.frames[w], 1)["round_wins"].as_int(), 1);
  EXPECT_EQ(r.frames[w]["music"].as_int(), 23);

  Picture rest = shot(r, w + 100);
  for (int k = 1; k <= 30; k++) {
    EXPECT_EQ(banner_found_at(shot(r, w + k), rest), banner_x(k))
        << "frame " << k << " after the win";
  }
  EXPECT_EQ(banner_x(28), 47);
  EXPECT_GT(banner_x(27), 47);

  // The round is over on the 291st frame counted from the win: the battle ends with it and the
  // loser leaves; the winner goes on to the next stage's choices.
  EXPECT_TRUE(in_battle(r.frames[w + 289]));
  EXPECT_FALSE(in_battle(r.frames[w + 290]));
  EXPECT_EQ(joined_missing(r.out), "");
}

TEST(MatchRound, TwoOfThreeCountsTheWinInStarsAndOpensRoundTwo) {
  std::vector<uint8_t> store = store_with_victories(1);  // "2/3"
  Fight fight = find_first_win(&store);
  ASSERT_GT(fight.won, 0);
  const int w = fight.won;
  const int s = fight.start;
  std::vector<int> frames = {s + 5, s + 100, w - 1, w + 295, w + 400};
  RunResult r = replay(fight, frames, w + 420, &store);
  ASSERT_EQ(r.status, 0);
  // The battle goes on with a fresh round: both tanks whole again, the win kept.
  for (int f = w; f < w + 420; f++) ASSERT_TRUE(in_battle(r.frames[f])) << f;
  EXPECT_EQ(slot_of(r.frames[w + 295], 1)["round_wins"].as_int(), 1);
  EXPECT_EQ(slot_of(r.frames[w + 295], 0)["tank"]["hp"].as_int(), 1200);
  EXPECT_EQ(slot_of(r.frames[w + 295], 1)["state"].as_int(), 4);

  // Stars: slot 0 from (131, 5) leftwards, slot 1 from (179, 5) rightwards. Before the win all
  // four are empty; after it slot 1's first star is full.
  Picture before = shot(r, w - 1);
  Picture after = shot(r, w + 400);
  auto star = [](const Picture& p, int x) {
    std::vector<uint32_t> px;
    for (int y = 7; y < 14; y++) {
      for (int dx = 2; dx < 9; dx++) px.push_back(p.at(x + dx, y));
    }
    return px;
  };
  EXPECT_EQ(star(before, 179), star(before, 131));
  EXPECT_NE(star(after, 179), star(before, 179));
  EXPECT_EQ(star(after, 191), star(before, 191));
  EXPECT_EQ(star(after, 131), star(before, 131));
  EXPECT_EQ(star(after, 119), star(before, 119));

  // The round banner: "ROUND" at (70, 40) and the round number at (218, 40), 90 frames at the
  // start of each round of a two-player match.
  Picture round1 = shot(r, s + 5);
  Picture round2 = shot(r, w + 295);
  Picture none = shot(r, s + 100);
  auto block = [](const Picture& p, int x0, int y0, int w, int h) {
    std::vector<uint32_t> px;
    for (int y = y0; y < y0 + h; y += 2) {
      for (int x = x0; x < x0 + w; x += 2) px.push_back(p.at(x, y));
    }
    return px;
  };
  // The pictures have see-through pixels: compare by the share of equal pixels.
  auto same = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i++) n += a[i] == b[i];
    return static_cast<double>(n) / static_cast<double>(a.size());
  };
  const auto word1 = block(round1, 74, 44, 130, 28);
  EXPECT_GT(same(word1, block(round2, 74, 44, 130, 28)), 0.9);
  EXPECT_LT(same(word1, block(none, 74, 44, 130, 28)), 0.5);
  const auto number1 = block(round1, 222, 44, 28, 32);
  const auto number2 = block(round2, 222, 44, 28, 32);
  EXPECT_LT(same(number1, number2), 0.8);  // "1", then "2"
  EXPECT_LT(same(number2, block(none, 222, 44, 28, 32)), 0.5);
  EXPECT_EQ(joined_missing(r.out), "");
}

}  // namespace
