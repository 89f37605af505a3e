// The battle HUD as the player sees it, read off the runner's PNG shots of a two-player battle:
// the power bar full at 140 pixels, the last launch's marker, the hit-point bar and its low
// picture, and the wind bar growing from the middle.
//
// Player 2 fires at once every turn. Player 1 charges to full power in its first turn and then
// passes through the menu, fires at power 65 in its second, and fires at once from its third.
#include <gtest/gtest.h>

#include <functional>

#include "tests/scenarios/match_game.h"
#include "tests/support/png.h"

namespace {

using namespace match_game;

// Player 1's turns as they came, and the run with its script.
struct HudGame {
  std::string script;
  std::vector<int> p1_turns;  // slot 0's turns: while playing, the set-up frames; at the end,
                              // the frames right after them
  RunResult r;
};

std::string at(int frame, const char* what) {
  return std::to_string(frame) + " " + what + "\n";
}

// Player 1's keys for its k-th turn, set up at frame s.
std::string p1_turn(int k, int s) {
  std::string keys = at(s, "tap A");  // arms the button (the turn start cleared it)
  if (k == 0) {
    // Hold to full power (6 on the first frame, one more each frame, stops at 131), open the
    // menu while still holding so nothing is fired, and pass: two steps left from weapon 0.
    keys += at(s + 2, "down A") + at(s + 129, "tap S") + at(s + 131, "up A");
    keys += at(s + 134, "tap Left") + at(s + 138, "tap Left") + at(s + 142, "tap A");
  } else if (k == 1) {
    keys += at(s + 2, "down A") + at(s + 62, "up A");  // 60 frames: power 65
  } else {
    keys += taps("A", s + 2, s + 6000, 4);  // from here on at once, every turn
  }
  return keys;
}

// Plays player 1's turns one after another: each run shows when the next turn starts, and that
// turn's keys go into the script for the next run.
const HudGame& hud_game() {
  static HudGame g;
  if (!g.script.empty()) return g;
  std::string prefix = two_player_prefix();
  int start = battle_start_of(prefix);
  if (start < 0) return g;
  g.script = prefix + taps("Keypad 1", start, start + 8000, 4);
  for (int k = 0; k < 3; k++) {
    RunResult r = run_headless(g.script, {"--frames", std::to_string(start + 2500)});
    std::vector<int> turns;
    for (const TurnStart& t : turn_starts(r, start)) {
      if (t.slot == 0) turns.push_back(t.frame);
    }
    if (static_cast<int>(turns.size()) <= k) return g;
    g.p1_turns.push_back(turns[k]);
    g.script += "# player 1, turn " + std::to_string(k) + "\n" + p1_turn(k, turns[k]);
  }
  RunResult r = run_headless(g.script, {"--frames", std::to_string(start + 5000)});
  // Shots: the first turn before and at full power, and every later turn of player 1 as it
  // starts.
  std::string shots;
  auto shot_at = [&](int f) {
    shots += std::to_string(f) + " shot f" + std::to_string(f) + ".png\n";
  };
  const int first = g.p1_turns[0];
  shot_at(first + 1);
  shot_at(first + 128);
  // The frame after each set-up: a round's first turn is set up when the opening tour ends,
  // after that frame's HUD was drawn.
  g.p1_turns.clear();
  for (const TurnStart& t : turn_starts(r, start)) {
    if (t.slot != 0) continue;
    g.p1_turns.push_back(t.frame + 1);
    if (g.p1_turns.size() > 1) shot_at(t.frame + 1);
  }
  g.script += shots;
  g.r = run_headless(g.script, {"--frames", std::to_string(start + 5000)});
  return g;
}

Picture shot(const RunResult& r, int frame) {
  Picture p;
  EXPECT_TRUE(load_picture(r.dir + "/f" + std::to_string(frame) + ".png", p)) << frame;
  return p;
}

// Columns x0..x1-1 where the two shots differ in any of the rows y0..y0+h-1.
std::vector<int> differing_columns(const Picture& a, const Picture& b, int x0, int x1, int y0,
                                   int h) {
  std::vector<int> cols;
  for (int x = x0; x < x1; x++) {
    for (int y = y0; y < y0 + h; y++) {
      if (a.at(x, y) != b.at(x, y)) {
        cols.push_back(x);
        break;
      }
    }
  }
  return cols;
}

std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int x = from; x < to; x++) v.push_back(x);
  return v;
}

const Json& slot0(const HudGame& g, int frame) {
  return slot_of(g.r.frames[frame], 0)["tank"];
}

TEST(MatchHud, PlayerOnesTurnsWentAsScripted) {
  const HudGame& g = hud_game();
  ASSERT_GE(g.p1_turns.size(), 3u) << "player 1 did not get three turns";
  EXPECT_EQ(g.r.status, 0);
  EXPECT_EQ(slot0(g, g.p1_turns[0] + 127)["power"].as_int(), 131);
  EXPECT_EQ(joined_missing(g.r.out), "");
}

TEST(MatchHud, FullPowerFillsTheBarTo140Pixels) {
  const HudGame& g = hud_game();
  ASSERT_GE(g.p1_turns.size(), 1u);
  int s = g.p1_turns[0];  // the frame after the set-up
  ASSERT_EQ(battle_of(g.r.frames[s + 127])["current_slot"].as_int(), 0);
  EXPECT_EQ(slot0(g, s)["power"].as_int(), 0);
  Picture empty = shot(g.r, s);
  Picture full = shot(g.r, s + 127);
  // The power bar's rows 222..226: from x 140 to 279 and nowhere else.
  EXPECT_EQ(differing_columns(empty, full, 120, 300, 222, 5), range(140, 280));
}

TEST(MatchHud, TheLastLaunchMarkerFollowsThePower) {
  const HudGame& g = hud_game();
  ASSERT_GE(g.p1_turns.size(), 3u);
  // Turn 0 passed without a launch (marker at 136); turn 1 launched at power 65 (at 206).
  Picture before = shot(g.r, g.p1_turns[1]);
  Picture after = shot(g.r, g.p1_turns[2]);
  EXPECT_EQ(slot0(g, g.p1_turns[1])["power"].as_int(), 131);
  std::vector<int> moved = differing_columns(before, after, 120, 300, 218, 4);
  // The 9-pixel marker (its see-through edges aside) left 136..144 and stands at 206..214:
  // the same columns, 70 pixels to the right.
  std::vector<int> left, right;
  for (int x : moved) (x < 175 ? left : right).push_back(x);
  ASSERT_FALSE(left.empty());
  EXPECT_GE(left.front(), 136);
  EXPECT_LE(left.back(), 144);
  for (int& x : left) x += 70;
  EXPECT_EQ(right, left);
}

TEST(MatchHud, TheHitPointBarShrinksAndTurnsLowAt30Percent) {
  const HudGame& g = hud_game();
  ASSERT_GE(g.p1_turns.size(), 3u);
  Picture full = shot(g.r, g.p1_turns[0]);
  ASSERT_EQ(slot0(g, g.p1_turns[0])["hp"].as_int(), 1200);
  int checked_high = 0, checked_low = 0;
  for (size_t k = 2; k < g.p1_turns.size(); k++) {
    int f = g.p1_turns[k];
    int hp = slot0(g, f)["hp"].as_int();
    int max = slot0(g, f)["hp_max"].as_int();
    if (hp <= 0 || hp >= max) continue;
    Picture p = shot(g.r, f);
    int length = hp * 140 / max;
    if (hp * 100 > max * 30) {
      // The same picture, shorter: only the columns it no longer covers change.
      EXPECT_EQ(differing_columns(full, p, 120, 300, 213, 5), range(140 + length, 280)) << hp;
      checked_high++;
    } else {
      // The low picture from 140: every column of the old bar changes.
      EXPECT_EQ(differing_columns(full, p, 120, 300, 213, 5), range(140, 280)) << hp;
      EXPECT_NE(p.at(140, 215), full.at(140, 215));
      checked_low++;
    }
  }
  EXPECT_GT(checked_high, 0);
  EXPECT_GT(checked_low, 0) << "player 1 never started a turn at 30 % or less";
}

TEST(MatchHud, TheWindBarGrowsFromTheMiddle) {
  const HudGame& g = hud_game();
  ASSERT_GE(g.p1_turns.size(), 3u);
  // The columns of the bar for a wind: right of 282 for positive, ending at 281 for negative.
  auto bar = [](int wind) {
    int b = wind * 23 / 300;
    return b > 0 ? range(283, 283 + b) : range(282 + b, 282);
  };
  int compared = 0;
  for (size_t k = 1; k + 1 < g.p1_turns.size(); k++) {
    int f1 = g.p1_turns[k], f2 = g.p1_turns[k + 1];
    int w1 = battle_of(g.r.frames[f1])["wind"].as_int();
    int w2 = battle_of(g.r.frames[f2])["wind"].as_int();
    std::vector<int> a = bar(w1), b = bar(w2), expected;
    for (int x = 250; x < 310; x++) {
      bool in_a = std::find(a.begin(), a.end(), x) != a.end();
      bool in_b = std::find(b.begin(), b.end(), x) != b.end();
      if (in_a != in_b) expected.push_back(x);
    }
    EXPECT_EQ(differing_columns(shot(g.r, f1), shot(g.r, f2), 250, 310, 192, 5), expected)
        << w1 << " then " << w2;
    compared++;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
