// The build's Resource.zip through the runner: every scene the game reaches asks only for
// pictures the pack has, and what it shows is not a black screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless.h"
#include "tests/support/png.h"

namespace {

// The ids listed after "missing: N" that are pictures (sounds and music have ids up to 511).
std::vector<std::string> missing_pictures(const std::string& out) {
  std::vector<std::string> ids;
  size_t at = out.find("missing: ");
  if (at == std::string::npos) return {"<no missing line>"};
  std::istringstream line(out.substr(at + 9, out.find('\n', at) - at - 9));
  std::string count, id;
  line >> count;
  while (line >> id) {
    if (std::strtoul(id.c_str(), nullptr, 16) > 511) ids.push_back(id);
  }
  return ids;
}

std::string joined(const std::vector<std::string>& ids) {
  std::string s;
  for (const std::string& id : ids) s += id + " ";
  return s;
}

std::vector<std::string> scenes_seen(const RunResult& r) {
  std::vector<std::string> seen;
  for (const Json& f : r.frames) {
    const std::string& s = f["scene"].text;
    if (seen.empty() || seen.back() != s) seen.push_back(s);
  }
  return seen;
}

// The whole attract cycle twice over, untouched: logos, title, demonstration, start scene and
// how-to-play, as far as the game runs them.
TEST(AssetsScenario, AttractCycleFindsEveryPicture) {
  RunResult r = run_headless("100 shot logo.png\n300 shot logo2.png\n500 shot start.png\n",
                             {"--frames", "3000"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(joined(missing_pictures(r.out)), "");
  for (const char* shot : {"logo.png", "logo2.png", "start.png"}) {
    Picture p;
    ASSERT_TRUE(load_picture(r.dir + "/" + shot, p)) << shot;
    EXPECT_GT(p.brightness(), 8.0) << shot << " is black";
  }
}

// A player drops a coin, starts and plays on through every scene that follows: the choice of
// tank, the shop, the battle. The buttons are pressed now and then so each scene moves on.
TEST(AssetsScenario, AGameFindsEveryPicture) {
  std::string script = "400 tap 5\n410 tap 5\n430 tap 1\n";
  for (int f = 500; f < 4000; f += 90) {
    script += std::to_string(f) + " tap A\n";
    script += std::to_string(f + 30) + " tap Left\n";
  }
  script += "3000 shot late.png\n";
  RunResult r = run_headless(script, {"--frames", "4200"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(joined(missing_pictures(r.out)), "") << "scenes: " << joined(scenes_seen(r));
  Picture p;
  ASSERT_TRUE(load_picture(r.dir + "/late.png", p));
  EXPECT_GT(p.brightness(), 8.0);
}

// Two players join: the versus map selection and a two-player battle.
TEST(AssetsScenario, TwoPlayersFindEveryPicture) {
  std::string script = "400 tap 5\n410 tap 5\n420 tap 5\n430 tap 1\n440 tap 2\n";
  for (int f = 520; f < 3800; f += 80) {
    script += std::to_string(f) + " tap A\n";
    script += std::to_string(f + 5) + " tap Keypad 1\n";
    script += std::to_string(f + 40) + " tap Left\n";
    script += std::to_string(f + 45) + " tap Keypad 4\n";
  }
  RunResult r = run_headless(script, {"--frames", "4000"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(joined(missing_pictures(r.out)), "") << "scenes: " << joined(scenes_seen(r));
}

// Each of the twelve selectable kinds in a battle: the player picks its cell, waits out the
// shop and fires the kind's first weapon while the CPU brings the stage's kind.
class EveryKind : public ::testing::TestWithParam<int> {};

TEST_P(EveryKind, ItsTankAndShotPicturesAreThere) {
  const int kind = GetParam();
  std::string script = "10 tap 5\n30 tap 1\n";
  int frame = 40;
  auto tap = [&](const char* key) {
    script += std::to_string(frame) + " tap " + key + "\n";
    frame += 4;
  };
  if (kind >= 6) tap("Down");
  for (int i = 0; i < kind % 6; ++i) tap("Right");
  tap("A");
  script += "1600 down A\n1640 up A\n";  // the player's first turn: charge and fire
  RunResult r = run_headless(script, {"--frames", "1900"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(joined(missing_pictures(r.out)), "");
  bool fought_with_kind = false, fired = false;
  for (const Json& f : r.frames) {
    const Json& battle = f["battle"];
    if (battle.kind != Json::OBJECT) continue;
    fought_with_kind |= battle["slots"][0]["tank"]["kind"].as_int() == kind;
    for (const Json& launch : battle["launches"].items) fired |= launch["slot"].as_int() == 0;
  }
  EXPECT_TRUE(fought_with_kind);
  EXPECT_TRUE(fired);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::Range(0, 12));

}  // namespace
