// The attract cycle through the headless runner with the build's archive: logo, title,
// demonstration, start scene and how-to-play, then the logo again, untouched; silent but for the
// title music; a different demonstration every cycle yet the same run for the same script; and
// every way out to the start scene (a coin, free play with BUTTON1 held), and the operator menus
// in the middle of a demonstration.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "tests/support/headless.h"
#include "tests/support/png.h"

namespace {

constexpr int SOUND_COIN = 0x101;
constexpr int TITLE_MUSIC = 39;
constexpr int LOGO_FRAMES = 367;
constexpr int DEMO_SHOWN = 1199;   // 1200 frames, the last one ends the scene unseen
constexpr int START_SHOWN = 487;   // 488 frames without a credit
constexpr int HOWTO_SHOWN = 4622;  // 23 steps of 201 frames, the last one unseen
constexpr int TITLE_FIXED = 1028;  // the parade, the glide and the hold; the logo adds its own
constexpr int HOLD_SHOWN = 479;

struct Segment {
  std::string scene;
  int first;
  int frames;
};

std::vector<Segment> segments(const RunResult& r) {
  std::vector<Segment> out;
  for (const Json& f : r.frames) {
    const std::string& scene = f["scene"].text;
    if (out.empty() || out.back().scene != scene) out.push_back({scene, f["frame"].as_int(), 0});
    out.back().frames++;
  }
  return out;
}

// The logo scene hands over to the title (not straight to the start scene).
bool chain_wired(const RunResult& r) {
  for (const Json& f : r.frames)
    if (f["scene"].text == "title") return true;
  return false;
}

Picture shot(const RunResult& r, const std::string& name) {
  Picture p;
  EXPECT_TRUE(load_picture(r.dir + "/" + name, p)) << name;
  return p;
}

bool same_picture(const Picture& a, const Picture& b) {
  return a.w == b.w && a.h == b.h && a.px == b.px;
}

// Two whole cycles and the start of a third, with a shot in the middle of each demonstration.
// One cycle is 367 + title + 1199 + 487 + 4622 frames, the title about 1083.
constexpr int CYCLE_GUESS = LOGO_FRAMES + 1083 + DEMO_SHOWN + START_SHOWN + HOWTO_SHOWN;
constexpr int DEMO_SHOT_1 = LOGO_FRAMES + 1083 + 600;
constexpr int DEMO_SHOT_2 = CYCLE_GUESS + DEMO_SHOT_1;

RunResult two_cycles() {
  const std::string script = std::to_string(DEMO_SHOT_1) + " shot demo1.png\n" +
                             std::to_string(DEMO_SHOT_2) + " shot demo2.png\n";
  return run_headless(script, {"--frames", std::to_string(2 * CYCLE_GUESS + 400)});
}

// The untouched run, made once for the tests that read it.
const RunResult& untouched() {
  static const RunResult run = two_cycles();
  return run;
}

const Json& slot_of(const Json& frame, int slot) {
  return frame["battle"]["slots"][slot];
}
const Json& tank_of(const Json& frame, int slot) {
  return slot_of(frame, slot)["tank"];
}

TEST(AttractCycle, RunsEverySceneInOrderForItsTimeSilentlyButForTheTitleMusic) {
  const RunResult& r = untouched();
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(chain_wired(r)) << "the logo goes on to the title";
  EXPECT_NE(r.out.find("missing: 0"), std::string::npos) << r.out;
  const std::vector<Segment> s = segments(r);
  ASSERT_GE(s.size(), 11u);
  const char* order[] = {"logo", "title", "demo", "start", "howto"};
  for (size_t i = 0; i < 11; i++) EXPECT_EQ(s[i].scene, order[i % 5]) << "segment " << i;
  for (size_t c = 0; c < 2; c++) {
    SCOPED_TRACE("cycle " + std::to_string(c + 1));
    EXPECT_EQ(s[5 * c].frames, LOGO_FRAMES);
    EXPECT_GT(s[5 * c + 1].frames, TITLE_FIXED);
    EXPECT_EQ(s[5 * c + 2].frames, DEMO_SHOWN);
    EXPECT_EQ(s[5 * c + 3].frames, START_SHOWN);
    EXPECT_EQ(s[5 * c + 4].frames, HOWTO_SHOWN);
  }
  EXPECT_EQ(s[1].frames, s[6].frames) << "the title is the same every time";
  for (const Json& f : r.frames) {
    const std::string& scene = f["scene"].text;
    ASSERT_EQ(f["music"].as_int(), scene == "title" ? TITLE_MUSIC : 0) << f["frame"].as_int();
    ASSERT_TRUE(f["sfx"].items.empty()) << "frame " << f["frame"].as_int();
    ASSERT_EQ(f["credits"].as_int(), 0);
    ASSERT_EQ(f.has("battle"), scene == "demo" || scene == "howto") << f["frame"].as_int();
  }
}

// Both sides are played by the CPU (slot 0 never aims for itself), on a stage drawn afresh
// each cycle, with random kinds and items for slot 0; the two cycles' battles differ.
TEST(AttractCycle, DemonstrationIsTheCpuAgainstItselfAndNewEachCycle) {
  const RunResult& r = untouched();
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(chain_wired(r)) << "the logo goes on to the title";
  const std::vector<Segment> s = segments(r);
  ASSERT_GE(s.size(), 8u);
  std::vector<std::string> launches(2);
  for (size_t c = 0; c < 2; c++) {
    SCOPED_TRACE("cycle " + std::to_string(c + 1));
    const Segment& demo = s[5 * c + 2];
    ASSERT_EQ(demo.scene, "demo");
    const Json& first = r.frames[demo.first];
    EXPECT_GE(first["stage"].as_int(), 1);
    EXPECT_LE(first["stage"].as_int(), 12);
    EXPECT_EQ(first["map"].as_int(), first["stage"].as_int());
    EXPECT_EQ(slot_of(first, 0)["active"].as_int(), 1);
    EXPECT_EQ(slot_of(first, 1)["active"].as_int(), 0);
    EXPECT_EQ(slot_of(first, 2)["active"].as_int(), 1);
    EXPECT_GE(tank_of(first, 0)["kind"].as_int(), 0);
    EXPECT_LE(tank_of(first, 0)["kind"].as_int(), 12);
    for (const Json& item : tank_of(first, 0)["items"].items) {
      EXPECT_GE(item.as_int(), 0);
      EXPECT_LE(item.as_int(), 10);
    }
    std::vector<int> fired(3, 0);
    for (int f = demo.first; f < demo.first + demo.frames; f++) {
      const Json& frame = r.frames[f];
      ASSERT_NE(slot_of(frame, 0)["state"].as_int(), 1) << "frame " << f;
      for (const Json& l : frame["battle"]["launches"].items) {
        fired[l["slot"].as_int()]++;
        launches[c] +=
            std::to_string(l["x"].as_int()) + "," + std::to_string(l["y"].as_int()) + ";";
      }
    }
    EXPECT_GT(fired[0], 0) << "slot 0 fires";
    EXPECT_GT(fired[2], 0) << "the CPU fires";
  }
  EXPECT_NE(launches[0], launches[1]);
  ASSERT_EQ(r.frames[DEMO_SHOT_1]["scene"].text, "demo");
  ASSERT_EQ(r.frames[DEMO_SHOT_2]["scene"].text, "demo");
  EXPECT_FALSE(same_picture(shot(r, "demo1.png"), shot(r, "demo2.png")));
}

// The lesson on map 9: slot 0 alone at x 720 with items 0-3; each step's command shows on the
// tank, the camera or the player's state by the step's end; the one shot is the script's; the
// turn is never ended for it.
TEST(AttractCycle, HowToPlayFollowsItsScript) {
  const RunResult& r = untouched();
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(chain_wired(r)) << "the logo goes on to the title";
  const std::vector<Segment> s = segments(r);
  ASSERT_GE(s.size(), 5u);
  const Segment& howto = s[4];
  ASSERT_EQ(howto.scene, "howto");
  // The frame at which step k has run its course (the next is taken one frame later).
  auto end_of = [&](int k) -> const Json& { return r.frames[howto.first + 201 * (k + 1) - 2]; };
  const Json& first = r.frames[howto.first];
  EXPECT_EQ(first["map"].as_int(), 9);
  EXPECT_EQ(slot_of(first, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(first, 1)["active"].as_int(), 0);
  EXPECT_EQ(slot_of(first, 2)["active"].as_int(), 0);
  EXPECT_EQ(tank_of(first, 0)["x"].as_int(), 720);
  const std::vector<Json>& items = tank_of(first, 0)["items"].items;
  ASSERT_EQ(items.size(), 4u);
  for (int i = 0; i < 4; i++) EXPECT_EQ(items[i].as_int(), i);

  EXPECT_EQ(tank_of(end_of(0), 0)["x"].as_int(), 720);
  EXPECT_GT(tank_of(end_of(1), 0)["x"].as_int(), 720) << "driven right";
  EXPECT_LT(tank_of(end_of(2), 0)["x"].as_int(), tank_of(end_of(1), 0)["x"].as_int());
  EXPECT_NE(tank_of(end_of(4), 0)["barrel_angle"].as_int(),
            tank_of(end_of(3), 0)["barrel_angle"].as_int())
      << "aimed";
  EXPECT_GT(tank_of(end_of(7), 0)["power"].as_int(), 0) << "charged";
  EXPECT_EQ(slot_of(end_of(11), 0)["state"].as_int(), 2) << "the battle menu is open";
  EXPECT_EQ(slot_of(end_of(15), 0)["state"].as_int(), 1) << "the choice taken, aiming again";
  EXPECT_EQ(slot_of(end_of(17), 0)["state"].as_int(), 8) << "looking around";
  EXPECT_LT(end_of(19)["battle"]["camera"][0].as_int(), end_of(18)["battle"]["camera"][0].as_int());
  EXPECT_GT(end_of(20)["battle"]["camera"][1].as_int(), end_of(19)["battle"]["camera"][1].as_int());
  EXPECT_EQ(slot_of(end_of(22), 0)["state"].as_int(), 1) << "back to aiming";

  int shots = 0, fire_step = -1, timer_ran_out = 0;
  for (int f = howto.first; f < howto.first + howto.frames; f++) {
    const Json& b = r.frames[f]["battle"];
    ASSERT_NE(b["current_slot"].as_int(), 2);
    timer_ran_out |= b["timer_running"].as_int() == 1 && b["turn_secs"].as_int() == 0;
    for (const Json& l : b["launches"].items) {
      shots++;
      fire_step = (f - howto.first + 1) / 201;
      EXPECT_EQ(l["slot"].as_int(), 0);
      EXPECT_EQ(l["vx"].number, -4.0);
      EXPECT_EQ(l["vy"].number, -4.0);
    }
  }
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(fire_step, 9);
  EXPECT_EQ(timer_ran_out, 1) << "the turn goes on with the timer at 0";
}

TEST(AttractCycle, TheSameScriptFromPowerUpPlaysTheSameCycle) {
  const RunResult& a = untouched();
  RunResult b = two_cycles();
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  ASSERT_TRUE(chain_wired(a)) << "the logo goes on to the title";
  EXPECT_EQ(read_file(a.dir + "/trace.jsonl"), read_file(b.dir + "/trace.jsonl"));
  EXPECT_TRUE(same_picture(shot(a, "demo1.png"), shot(b, "demo1.png")));
  EXPECT_TRUE(same_picture(shot(a, "demo2.png"), shot(b, "demo2.png")));
}

// The title's last phase: its picture for 479 shown frames, white on the 3rd and 8th.
TEST(AttractCycle, TitleHoldFlashesWhiteTwice) {
  const int title_start = LOGO_FRAMES;
  RunResult probe = run_headless("", {"--frames", "1500"});
  ASSERT_EQ(probe.status, 0);
  ASSERT_TRUE(chain_wired(probe)) << "the logo goes on to the title";
  const int hold_start = title_start + segments(probe)[1].frames - HOLD_SHOWN;
  std::string script;
  for (int k : {1, 2, 3, 4, 7, 8, 9})
    script += std::to_string(hold_start + k - 1) + " shot hold" + std::to_string(k) + ".png\n";
  RunResult r = run_headless(script, {"--frames", std::to_string(hold_start + 20)});
  ASSERT_EQ(r.status, 0);
  for (int k : {1, 2, 3, 4, 7, 8, 9}) {
    const Picture p = shot(r, "hold" + std::to_string(k) + ".png");
    const bool white = k == 3 || k == 8;
    // The prompt and the credit display are drawn over the flash; its corners show it.
    EXPECT_EQ(p.at(5, 5) == 0xFFFFFF && p.at(314, 100) == 0xFFFFFF, white) << "hold frame " << k;
    EXPECT_EQ(p.brightness() > 200, white) << "hold frame " << k;
  }
}

struct LeaveCase {
  const char* name;
  const char* scene;
  int frame;  // when the player acts
  const char* key;
  int free_play;
};

class AttractLeave : public ::testing::TestWithParam<LeaveCase> {};

// Leaving for the start scene: the next frame is the start scene, and it stays there.
TEST_P(AttractLeave, GoesToTheStartScene) {
  const LeaveCase& c = GetParam();
  const std::string script = std::to_string(c.frame) + " down " + c.key + "\n";
  const std::vector<uint8_t> store =
      factory_store({{EE_FREE_PLAY, static_cast<uint8_t>(c.free_play)}});
  RunResult r = run_headless(script, {"--frames", std::to_string(c.frame + 700)}, &store);
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(chain_wired(r)) << "the logo goes on to the title";
  ASSERT_EQ(r.frames[c.frame]["scene"].text, c.scene);
  for (int f = c.frame + 1; f < c.frame + 700; f++)
    ASSERT_EQ(r.frames[f]["scene"].text, "start") << f;
  if (!c.free_play) {
    EXPECT_EQ(r.frames[c.frame + 1]["credits"].as_int(), 1);
    int coin_sounds = 0;
    for (int f = c.frame; f <= c.frame + 1; f++)
      for (const Json& id : r.frames[f]["sfx"].items) coin_sounds += id.as_int() == SOUND_COIN;
    EXPECT_EQ(coin_sounds, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Exits, AttractLeave,
    ::testing::Values(LeaveCase{"coin_in_title", "title", 600, "5", 0},
                      LeaveCase{"coin_in_demo", "demo", 2000, "5", 0},
                      LeaveCase{"coin_in_start", "start", 2800, "5", 0},
                      LeaveCase{"coin_in_howto", "howto", 4000, "5", 0},
                      LeaveCase{"free_play_button1_in_title", "title", 600, "A", 1},
                      LeaveCase{"free_play_button1_in_demo", "demo", 2000, "A", 1},
                      LeaveCase{"free_play_p2_button1_in_howto", "howto", 4000, "Keypad 1", 1}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// The operator menus opened in a demonstration run inside its frame; when they close the
// demonstration goes on from the next frame of the same battle, and still shows 1199 frames.
TEST(AttractCycle, OperatorMenusDuringTheDemonstrationReturnToIt) {
  const int at = 2000;
  const std::string script = std::to_string(at) + " down D\n" + std::to_string(at) + " down F\n" +
                             std::to_string(at + 2) + " up D\n" + std::to_string(at + 2) +
                             " up F\n" + std::to_string(at + 20) + " tap Up\n" +
                             std::to_string(at + 30) + " tap A\n";
  RunResult r = run_headless(script, {"--frames", "3300"});
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(chain_wired(r)) << "the logo goes on to the title";
  const std::vector<Segment> s = segments(r);
  ASSERT_GE(s.size(), 6u);
  EXPECT_EQ(s[2].scene, "demo");
  EXPECT_EQ(s[3].scene, "operator");
  EXPECT_EQ(s[3].first, at + 1);
  EXPECT_EQ(s[4].scene, "demo");
  EXPECT_EQ(s[5].scene, "start");
  EXPECT_EQ(s[2].frames + s[4].frames, DEMO_SHOWN);
  EXPECT_EQ(r.frames[s[2].first]["stage"].as_int(), r.frames[s[4].first]["stage"].as_int());
}

}  // namespace
