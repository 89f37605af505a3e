// A two-player battle on each of the twelve maps, player 1's cursor moved one more cell for each
// (the random cell among them), shells flying from the first turns: the archive has every
// picture they ask for.
#include <gtest/gtest.h>

#include "tests/scenarios/match_game.h"

namespace {

using namespace match_game;

class MatchMaps : public ::testing::TestWithParam<int> {};

TEST_P(MatchMaps, ABattleAsksForNoMissingPicture) {
  const int map = GetParam();
  std::string prefix = two_player_prefix(map - 1, map - 1);
  int start = battle_start_of(prefix);
  ASSERT_GT(start, 0) << "the two players never reached a battle";
  RunResult r = run_headless(prefix + both_fire_at_once(start, start + 1000),
                             {"--frames", std::to_string(start + 1000)});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[start]["map"].as_int(), map);
  int launches = 0, explosions = 0;
  for (const Json& f : r.frames) {
    if (!in_battle(f)) continue;
    launches += static_cast<int>(battle_of(f)["launches"].items.size());
    explosions += static_cast<int>(battle_of(f)["explosions"].items.size());
  }
  EXPECT_GT(launches, 2);
  EXPECT_GT(explosions, 2);
  EXPECT_EQ(joined_missing(r.out), "");
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MatchMaps, ::testing::Range(1, 13),
                         [](const auto& info) { return "Map" + std::to_string(info.param); });

}  // namespace
