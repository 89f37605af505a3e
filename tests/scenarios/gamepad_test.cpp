// Pads through the runner's pad lines: a pad or a raw stick buys and starts a game, pads plugged
// in during the attract cycle take player 1 and then player 2, and every way of driving a tank
// from a pad (D-pad, left stick, a raw stick's hat) moves it and stops it exactly as the keyboard
// does, also when the pad is pulled out mid-drive; the keyboard plays alongside throughout.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/scenarios/match_game.h"
#include "tests/support/headless.h"
#include "tools/headless/script.h"

namespace {

// The first frame whose trace line differs from the reference run's, or -1 when the whole
// traces are the same (a failure then names one frame instead of printing two traces).
int first_difference(const RunResult& r, const RunResult& reference) {
  std::istringstream a(read_file(r.dir + "/trace.jsonl"));
  std::istringstream b(read_file(reference.dir + "/trace.jsonl"));
  std::string la, lb;
  for (int frame = 0;; ++frame) {
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_b = static_cast<bool>(std::getline(b, lb));
    if (more_a != more_b || la != lb) return frame;
    if (!more_a) return -1;
  }
}

struct BuyCase {
  const char* what;
  const char* script;
};

// Coin at 110 and START at 130, each held two frames: the keyboard's run is the reference.
TEST(PadScenario, PadsBuyAndStartAGameAsTheCoinAndStartKeysDo) {
  const RunResult keys = run_headless("110 tap 5 2\n130 tap 1 2\n", {"--frames", "160"});
  ASSERT_EQ(keys.status, 0);
  ASSERT_EQ(keys.frames[111]["credits"].as_int(), 1);
  ASSERT_EQ(keys.frames[159]["scene"].text, "select");
  ASSERT_EQ(keys.frames[159]["credits"].as_int(), 0);
  const BuyCase cases[] = {
      {"a known pad: BACK is COIN, START is START",
       "0 pad 0 plug\n110 pad 0 button back down\n112 pad 0 button back up\n"
       "130 pad 0 button start down\n132 pad 0 button start up\n"},
      {"a raw stick: buttons 5 and 4 (guide and back) are COIN and START",
       "100 pad 1 plug raw\n110 pad 1 button guide down\n112 pad 1 button guide up\n"
       "130 pad 1 button back down\n132 pad 1 button back up\n"},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run_headless(c.script, {"--frames", "160"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(first_difference(r, keys), -1);
  }
}

// The GUID SDL gives the runner's raw stick, read from the same virtual stick plugged in here.
std::string raw_stick_guid() {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_JOYSTICK) != 0) return std::string();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_ARCADE_STICK;
  desc.naxes = SCRIPT_PAD_AXES;
  desc.nbuttons = SCRIPT_PAD_BUTTONS;
  desc.nhats = 1;
  desc.name = "Tollvane scripted stick";
  desc.vendor_id = SCRIPT_PAD_VENDOR;
  desc.product_id = SCRIPT_STICK_PRODUCT;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  char guid[64] = "";
  if (index >= 0) SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
  SDL_Quit();
  return guid;
}

// Start-up reads gamecontrollerdb.txt from the preference folder: with a line that makes the raw
// stick's buttons 0 and 1 BACK and START, its a and b buy and start a game as the keys do
// (read raw, they would be BUTTON1 and BUTTON2).
TEST(PadScenario, AMappingFileInThePreferenceFolderMakesARawStickKnown) {
  const RunResult keys = run_headless("110 tap 5 2\n130 tap 1 2\n", {"--frames", "160"});
  ASSERT_EQ(keys.status, 0);
  const std::string guid = raw_stick_guid();
  ASSERT_FALSE(guid.empty());
  const std::string prefs = make_run_dir();
  std::ofstream(prefs + "/gamecontrollerdb.txt")
      << "# the scripted stick, remapped\n"
      << guid << ",Tollvane scripted stick,back:b0,start:b1,platform:" << SDL_GetPlatform()
      << ",\n";
  const std::string script =
      "100 pad 0 plug raw\n110 pad 0 button a down\n112 pad 0 button a up\n"
      "130 pad 0 button b down\n132 pad 0 button b up\n";
  const RunResult r = run_headless(script, {"--frames", "160", "--prefs", prefs});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(first_difference(r, keys), -1);
  std::filesystem::remove_all(prefs);

  const RunResult without = run_headless(script, {"--frames", "160"});
  ASSERT_EQ(without.status, 0);
  EXPECT_EQ(without.frames[159]["credits"].as_int(), 0) << "read raw, a and b buy nothing";
}

TEST(PadScenario, PadsPluggedInDuringTheAttractCycleTakePlayerOneThenPlayerTwo) {
  // Only player 1's COIN inserts a coin, so the credits tell whose pad is whose.
  const RunResult r = run_headless(
      "# pad 1 is plugged in first: player 1\n"
      "20 pad 1 plug\n30 pad 1 button back down\n32 pad 1 button back up\n"
      "# pad 0 comes second: player 2, whose COIN inserts nothing\n"
      "40 pad 0 plug\n50 pad 0 button back down\n52 pad 0 button back up\n"
      "# the keyboard's COIN still counts alongside\n"
      "60 tap 5\n"
      "# player 2's START from pad 0 starts the game\n"
      "80 pad 0 button start down\n82 pad 0 button start up\n",
      {"--frames", "100", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[29]["credits"].as_int(), 0);
  EXPECT_EQ(r.frames[31]["credits"].as_int(), 1);
  EXPECT_EQ(r.frames[59]["credits"].as_int(), 1);
  EXPECT_EQ(r.frames[61]["credits"].as_int(), 2);
  EXPECT_NE(r.frames[79]["scene"].text, "select");
  EXPECT_EQ(r.frames[99]["scene"].text, "select");
  EXPECT_EQ(r.frames[99]["credits"].as_int(), 1);
}

struct DriveCase {
  const char* what;
  const char* plug;  // pad 0 first (player 1), then pad 1 (player 2)
  const char* press;
  const char* release;
};

// Player 2 (slot 1) has the first turn of the keyboard-built two-player battle; its tank drives
// right from frame 860 to the release at 890, then the run goes on to 940.
TEST(PadScenario, EveryWayToDriveMovesAndStopsTheTankAsTheKeyboardDoes) {
  constexpr int PRESS = 860, RELEASE = 890, FRAMES = 940;
  const std::string prefix = match_game::two_player_prefix();
  const RunResult keys = run_headless(prefix + "860 down Keypad 6\n890 up Keypad 6\n",
                                      {"--frames", std::to_string(FRAMES)});
  ASSERT_EQ(keys.status, 0);
  ASSERT_EQ(keys.frames[PRESS - 20]["battle"]["current_slot"].as_int(), 1);
  const auto x_at = [&](int frame) {
    return match_game::slot_of(keys.frames[frame], 1)["tank"]["x"].as_int();
  };
  ASSERT_NE(x_at(RELEASE - 1), x_at(PRESS)) << "the reference drives";
  for (int f = RELEASE; f < FRAMES; ++f) ASSERT_EQ(x_at(f), x_at(RELEASE - 1)) << "frame " << f;

  const DriveCase cases[] = {
      {"D-pad", "5 pad 0 plug\n6 pad 1 plug\n", "pad 1 button dpright down",
       "pad 1 button dpright up"},
      {"left stick", "5 pad 0 plug\n6 pad 1 plug\n", "pad 1 axis leftx 20000",
       "pad 1 axis leftx 0"},
      {"raw stick's hat", "5 pad 0 plug\n6 pad 1 plug raw\n", "pad 1 hat right",
       "pad 1 hat centered"},
      {"pad pulled out mid-drive", "5 pad 0 plug\n6 pad 1 plug\n", "pad 1 button dpright down",
       "pad 1 unplug"},
      {"keyboard alongside two plugged pads", "5 pad 0 plug\n6 pad 1 plug\n", "down Keypad 6",
       "up Keypad 6"},
  };
  for (const DriveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = std::string(c.plug) + prefix + std::to_string(PRESS) + " " +
                               c.press + "\n" + std::to_string(RELEASE) + " " + c.release + "\n";
    const RunResult r = run_headless(script, {"--frames", std::to_string(FRAMES)});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(first_difference(r, keys), -1);
  }
}

// The bad line is the second, after a good one.
TEST(PadScenario, BadPadLinesAreRefusedWithTheirLineNumber) {
  const char* bad[] = {
      "5 pad 2 plug",                 // no such pad
      "5 pad 0 plug wired",           // plug takes only "raw"
      "5 pad 0 unplug now",           // unplug takes nothing more
      "5 pad 0 button start",         // no down or up
      "5 pad 0 button trigger down",  // not a button name
      "5 pad 0 button misc1 down",    // a name past the pad's fifteen buttons
      "5 pad 0 axis leftx 32768",     // beyond an axis value
      "5 pad 0 axis lefty -32769",    // below one
      "5 pad 0 axis sideways 0",      // not an axis name
      "5 pad 0 hat north",            // not a hat direction
      "5 pad 0 press a",              // not a pad verb
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    const RunResult r =
        run_headless(std::string("1 pad 0 plug\n") + line + "\n", {"--frames", "2"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(read_file(r.dir + "/stderr.txt").find(":2: bad script line"), std::string::npos);
    EXPECT_TRUE(r.frames.empty());
  }
  // The ends of the ranges, and lines for a pad that is not plugged in, still run.
  const RunResult good = run_headless(
      "1 pad 0 axis leftx 5\n2 pad 0 plug\n3 pad 0 axis leftx -32768\n3 pad 0 axis righty 32767\n"
      "4 pad 0 hat leftdown\n5 pad 0 unplug\n6 pad 0 unplug\n",
      {"--frames", "8", "--archive", "none"});
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.frames.size(), 8u);
}

}  // namespace
