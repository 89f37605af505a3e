// The program's spine through the headless runner: the logo scene's timing and skips, the hot keys
// and quitting, the FPS overlay, determinism and the runner's own errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "assets/txt.h"
#include "tests/support/archive.h"
#include "tests/support/headless.h"
#include "tests/support/png.h"

namespace {

// Key under which the logo scene asks for its first picture; the missing-asset report spells it in
// hex, as the Runner test below checks.
constexpr uint32_t FIRST_LOGO = 0xFDB420A0;
constexpr uint32_t SECOND_LOGO = 0xFDB40290;

// An archive whose two logos are plain white and plain grey, so fades can be read off shots.
std::string logo_archive() {
  // Static, so the archive is written once per test process and every later call returns the same
  // path.
  static std::string path;
  if (path.empty()) {
    path = make_run_dir() + "/logos.zip";
    write_test_archive(path, {{FIRST_LOGO, solid_picture(320, 240, 0xFFFFFF)},
                              {SECOND_LOGO, solid_picture(320, 240, 0x808080)}});
  }
  return path;
}

// Reads the scene name the trace recorded for the given frame.
std::string scene_at(const RunResult& r, size_t frame) { return r.frames[frame]["scene"].text; }

TEST(LogoScene, EachLogoFadesInHoldsAndFadesOut) {
  const std::string script =
      "0 shot f0.png\n16 shot f16.png\n31 shot f31.png\n100 shot f100.png\n"
      "168 shot f168.png\n183 shot f183.png\n215 shot f215.png\n";
  // 400 frames leave room for the whole 367-frame logo chain and the frame after it.
  RunResult r = run_headless(script, {"--frames", "400", "--archive", logo_archive()});
  ASSERT_EQ(r.status, 0);
  // Both logos together take 2 x (32 + 120 + 32) frames; the last, black one is not shown.
  for (size_t f = 0; f < 367; ++f) ASSERT_EQ(scene_at(r, f), "logo") << "frame " << f;
  EXPECT_NE(scene_at(r, 367), "logo");

  // Traced per frame: the first logo fades in over frames 0..31 (level 31 at frame 0, 15 at 16, 0
  // at 31), holds through 151, fades out over 152..183 (level 16 at 168, 31 at 183), and the grey
  // logo starts at 184, so frame 215 is its clear frame 31.
  struct Expect {
    const char* shot;
    double brightness;
  } const expected[] = {
      {"f0.png", 0},        // fade level 31: black
      {"f16.png", 132},     // level 15: alpha 123 over white
      {"f31.png", 255},     // level 0: clear
      {"f100.png", 255},    // hold
      {"f168.png", 123.5},  // fading out, level 16: alpha 131
      {"f183.png", 0},      // level 31 again
      {"f215.png", 128},    // the second logo, clear
  };
  for (const Expect& e : expected) {
    Picture p;
    ASSERT_TRUE(load_picture(r.dir + "/" + e.shot, p)) << e.shot;
    ASSERT_EQ(p.w, 320);
    ASSERT_EQ(p.h, 240);
    // Brightness is 255 minus the black alpha over white, e.g. 255 - 123 = 132; the 1.5 margin
    // absorbs rounding, as in 255 - 131 = 124 against 123.5.
    EXPECT_NEAR(p.brightness(), e.brightness, 1.5) << e.shot;
  }
}

TEST(LogoScene, Button1SkipsToTheNextSceneOnTheFollowingFrame) {
  // With no archive the logos are missing, yet the skip still works: the tap on frame 50 is acted
  // on and frame 51 already shows another scene.
  RunResult r = run_headless("50 tap A\n", {"--frames", "60", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(scene_at(r, 50), "logo");
  EXPECT_NE(scene_at(r, 51), "logo");
}

TEST(LogoScene, ACoinThatBuysACreditEndsTheAttractChain) {
  // One tap of 5 gives 1 credit here, so the chain jumps straight to the start scene.
  RunResult r = run_headless("50 tap 5\n", {"--frames", "60", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(scene_at(r, 50), "logo");
  EXPECT_EQ(scene_at(r, 51), "start");
  EXPECT_EQ(r.frames[51]["credits"].as_int(), 1);
}

struct QuitCase {
  const char* name;
  const char* script;
  // A quit on frame 60 leaves 59 as the last frame presented; a run that reaches the frame limit
  // ends on 119, the last of its 120 frames.
  int last_frame;  // the last frame presented
};

class QuitTest : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitTest, EndsWithStatusZeroAfterTheExitHandler) {
  const QuitCase& c = GetParam();
  RunResult r = run_headless(c.script, {"--frames", "120", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.frames.empty());
  // A trace entry's "frame" field holds its frame number, so the last entry shows where the run
  // stopped.
  EXPECT_EQ(r.frames.back()["frame"].as_int(), c.last_frame);
  // The exit handler wrote the settings store back.
  EXPECT_EQ(std::filesystem::file_size(r.dir + "/prefs/EEPROM.bin"), 512u);
}

INSTANTIATE_TEST_SUITE_P(
    HotKeys, QuitTest,
    ::testing::Values(QuitCase{"Escape", "60 tap Escape\n", 59},
                      QuitCase{"AltF4", "58 down Left Alt\n60 tap F4\n", 59},
                      QuitCase{"WindowClosed", "60 quit\n", 59},
                      QuitCase{"F4WithoutAlt", "60 tap F4\n", 119},
                      QuitCase{"RightAltF4", "58 down Right Alt\n60 tap F4\n", 119},
                      QuitCase{"FrameLimit", "", 119}),
    [](const auto& info) { return std::string(info.param.name); });

// F11 on frame 5 turns the overlay on; the shot at 30 falls inside the first second and the shot
// at 100 after it.
TEST(FpsOverlay, F11ShowsTheMeasuredRateInTheTopLeft) {
  RunResult r = run_headless("5 tap F11\n30 shot early.png\n100 shot later.png\n",
                             {"--frames", "101", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  // "FPS: 0" during the first second, "FPS: 60" after it; each glyph is white on black at y 10.
  auto expect_text = [&](const char* shot, const char* text) {
    Picture p;
    ASSERT_TRUE(load_picture(r.dir + "/" + shot, p));
    // Each character is an 8x8 glyph drawn from x = 10 + 8 * i, with the row byte's top bit
    // leftmost; 'S', the third character, starts at x = 26.
    for (int i = 0; text[i]; ++i) {
      const uint8_t* glyph = txt_glyph(text[i]);
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
          const bool ink = (glyph[row] >> (7 - col)) & 1;
          ASSERT_EQ(p.at(10 + 8 * i + col, 10 + row), ink ? 0xFFFFFFu : 0u)
              << shot << " char " << i << " (" << col << "," << row << ")";
        }
    }
  };
  expect_text("early.png", "FPS: 0");
  expect_text("later.png", "FPS: 60");
}

// Two runs of the same script and archive must write identical trace files, coin, skips and start
// press included.
TEST(Runner, TheSameScriptGivesTheSameTraceByteForByte) {
  const std::string script = "30 tap 5\n40 tap A\n90 tap 1\n150 tap A\n";
  RunResult a = run_headless(script, {"--frames", "300", "--archive", logo_archive()});
  RunResult b = run_headless(script, {"--frames", "300", "--archive", logo_archive()});
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(a.frames.size(), 300u);
  EXPECT_EQ(read_file(a.dir + "/trace.jsonl"), read_file(b.dir + "/trace.jsonl"));
}

TEST(Runner, ReportsWhatTheGameAskedForAndDidNotFind) {
  // Five frames are enough for the game to ask for its assets and for the runner to list what it
  // could not find.
  RunResult r = run_headless("", {"--frames", "5", "--archive", logo_archive()});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("missing: "), std::string::npos);
  EXPECT_EQ(r.out.find("FDB420A0"), std::string::npos);  // the archive has the first logo
  RunResult none = run_headless("", {"--frames", "5", "--archive", "none"});
  // The leading space matches the key as an entry in the missing list.
  EXPECT_NE(none.out.find(" FDB420A0"), std::string::npos);
}

TEST(Runner, BenchPrintsItsLine) {
  RunResult r = run_headless("", {"--frames", "30", "--archive", "none", "--bench"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("bench: frames=30 wall_s="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" p99_us="), std::string::npos);
  // The processor-time figures are this thread's own: never above the real time they span, and
  // ordered as a distribution's figures are.
  auto figure = [&](const char* name) {
    const size_t at = r.out.find(std::string(" ") + name + "=");
    EXPECT_NE(at, std::string::npos) << name;
    return at == std::string::npos ? -1.0 : std::atof(r.out.c_str() + at + std::strlen(name) + 2);
  };
  const double cpu_mean = figure("cpu_mean_us"), cpu_p99 = figure("cpu_p99_us");
  const double cpu_max = figure("cpu_max_us"), mean = figure("mean_us");
  EXPECT_GT(cpu_mean, 0.0);
  EXPECT_LE(cpu_p99, cpu_max);
  EXPECT_LE(cpu_mean, cpu_max);
  // The 1 microsecond margin covers rounding of the printed means.
  EXPECT_LE(cpu_mean, mean + 1.0);
}

struct BadRunCase {
  const char* name;
  const char* script;
  std::vector<std::string> args;
  const char* message;
};

class BadRunTest : public ::testing::TestWithParam<BadRunCase> {};

// A rejected script or option ends the run with status 2, reports on stderr and writes no frames.
TEST_P(BadRunTest, ExitsWithStatusTwo) {
  const BadRunCase& c = GetParam();
  RunResult r = run_headless(c.script, c.args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(read_file(r.dir + "/stderr.txt").find(c.message), std::string::npos)
      << read_file(r.dir + "/stderr.txt");
  EXPECT_TRUE(r.frames.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadRunTest,
    ::testing::Values(BadRunCase{"UnknownVerb", "# fine\n10 tap A\n20 jump A\n", {}, ":3: bad script line"},
                      BadRunCase{"UnknownKey", "10 down NoSuchKey\n", {}, ":1: bad script line"},
                      BadRunCase{"BadJoystick", "10 joy 2 button 0 down\n", {}, ":1:"},
                      BadRunCase{"BadFrames", "", {"--frames", "ten"}, "--frames"},
                      BadRunCase{"UnknownOption", "", {"--fast"}, "unknown option"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
