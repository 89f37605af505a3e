// Pads: a known pad read by name, a raw stick's hat, hot plug into the first free slot, the
// release of a pulled-out pad's buttons and latches, and the bounded mapping files.
#include "input/pads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/platform.h"
#include "input/inp.h"
#include "tests/support/headless.h"

namespace {

// Fake keyboard shared by every test and zeroed in SetUp.
std::array<uint8_t, SDL_NUM_SCANCODES> keys{};

// Key-state seam; unlike the input tests' one it never reports a missing keyboard.
const uint8_t* fake_keys(int* count) {
  if (count) *count = SDL_NUM_SCANCODES;
  return keys.data();
}

// A virtual device as a test holds it: its own handle sets the values the game reads.
struct Device {
  // Opened by the test itself, so values it sets reach the device the game reads; null when
  // attaching failed.
  SDL_Joystick* handle = nullptr;
  // Device index at attach time, used by SDL_IsGameController; -1 when attaching failed.
  int index = -1;
};

// Fixture: joystick subsystem on the dummy video driver, the fake keyboard seam, and a fresh
// folder from make_run_dir for mapping files, removed with its contents after each test.
class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    keys.fill(0);
    PlatformSeams seams;
    seams.key_state = fake_keys;
    plat_install(seams);
    dir = make_run_dir();
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    inp_destroy();
    plat_install(PlatformSeams{});
    SDL_Quit();
    std::error_code ec;
    // The error_code form, so a failed removal does not throw from TearDown.
    std::filesystem::remove_all(dir, ec);
  }
  // A pad with SDL's controller layout (SDL maps such a virtual pad itself), or an arcade
  // stick SDL has no mapping for; both have one hat.
  static Device plug(bool known) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = known ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_ARCADE_STICK;
    // As many axes and buttons as the controller layout has, buttons up to DPAD_RIGHT, so both
    // kinds accept the same virtual writes.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.nhats = 1;
    desc.name = known ? "Test pad" : "Test stick";
    // With no vendor and product SDL puts the name into the GUID, and cannot match a mapping
    // file's line to it; a real pad has both.
    desc.vendor_id = 0x1209;
    // Different product ids give the pad and the stick different GUIDs, so a mapping line written
    // for the stick cannot match the pad.
    desc.product_id = known ? 0x0001 : 0x0002;
    Device d;
    d.index = SDL_JoystickAttachVirtualEx(&desc);
    // The handle stays null when attaching fails; the tests assert on it.
    if (d.index >= 0) d.handle = SDL_JoystickOpen(d.index);
    return d;
  }
  // The device is found again by instance id because its index can change as other devices come
  // and go.
  static void unplug(const Device& d) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(d.handle);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }
  // The pump of the previous frame's present refreshes device states; then the sample.
  static void pump_and_poll() {
    SDL_JoystickUpdate();
    inp_poll(nullptr);
  }
  // Held buttons in ascending button order, so expected vectors list them in that order.
  static std::vector<int> held(int player) {
    std::vector<int> out;
    for (int b = 0; b < INP_BUTTONS; ++b) {
      if (inp_held(player, b)) out.push_back(b);
    }
    return out;
  }
  // The temporary ofstream is flushed and closed at the end of the statement, so the file is
  // complete when the path is returned.
  std::string write(const std::string& name, const std::string& text) const {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // GUID text of the device as a mapping line needs it.
  static std::string guid_of(const Device& d) {
    char text[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(d.handle), text, sizeof text);
    return text;
  }
  // One line of a mapping file; SDL takes only lines naming its own platform.
  static std::string mapping_line(const std::string& guid, const std::string& buttons) {
    // Fields are the GUID, a name, the button pairs each ending in a comma, and the platform
    // field.
    return guid + ",Test stick," + buttons + "platform:" + SDL_GetPlatform() + ",\n";
  }
  std::string dir;
};

struct NamedCase {
  SDL_GameControllerButton pad;
  std::vector<int> pressed;
};

TEST_F(PadTest, KnownPadIsReadByButtonName) {
  // The virtual layout puts BACK at raw button 4 and START at 6: read raw, BACK would be START
  // and START nothing.
  const NamedCase cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {BUTTON1}},      {SDL_CONTROLLER_BUTTON_B, {BUTTON2}},
      {SDL_CONTROLLER_BUTTON_X, {BUTTON3}},      {SDL_CONTROLLER_BUTTON_Y, {BUTTON4}},
      {SDL_CONTROLLER_BUTTON_START, {START}},    {SDL_CONTROLLER_BUTTON_BACK, {COIN}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {UP}},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {DOWN}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {LEFT}}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {RIGHT}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}},         {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
  };
  const Device pad = plug(true);
  ASSERT_NE(pad.handle, nullptr) << SDL_GetError();
  InputState* st = inp_create(nullptr);
  ASSERT_NE(st, nullptr);
  ASSERT_NE(st->controllers[0], nullptr) << "a pad SDL knows is opened as a controller";
  for (const NamedCase& c : cases) {
    // Every raw button up to DPAD_RIGHT is written each case, so only c.pad is down; GUIDE and
    // LEFTSHOULDER must then press nothing.
    for (int b = 0; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b) {
      SDL_JoystickSetVirtualButton(pad.handle, b, b == c.pad);
    }
    pump_and_poll();
    EXPECT_EQ(held(0), c.pressed) << SDL_GameControllerGetStringForButton(c.pad);
  }
}

struct StickCase {
  SDL_GameControllerAxis axis;
  int16_t value;
  std::vector<int> pressed;
};

// Only the left stick presses directions, with the same strict 8000 threshold as a raw stick; the
// right stick and a trigger at full press nothing.
TEST_F(PadTest, KnownPadsLeftStickPressesOnlyStrictlyBeyondThreshold) {
  const StickCase cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -8000, {}},     {SDL_CONTROLLER_AXIS_LEFTX, -8001, {LEFT}},
      {SDL_CONTROLLER_AXIS_LEFTX, 8001, {RIGHT}}, {SDL_CONTROLLER_AXIS_LEFTY, 8000, {}},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, {UP}},  {SDL_CONTROLLER_AXIS_LEFTY, 8001, {DOWN}},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
  };
  const Device pad = plug(true);
  ASSERT_NE(inp_create(nullptr), nullptr);
  for (const StickCase& c : cases) {
    // Every axis but the one under test goes back to 0.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
      SDL_JoystickSetVirtualAxis(pad.handle, a, a == c.axis ? c.value : 0);
    }
    pump_and_poll();
    EXPECT_EQ(held(0), c.pressed) << "axis " << c.axis << " value " << c.value;
  }
}

// The hat of a stick SDL has no mapping for presses its directions, both of them for a diagonal,
// and nothing when centred.
TEST_F(PadTest, RawSticksHatPressesItsDirections) {
  struct HatCase {
    Uint8 hat;
    std::vector<int> pressed;
  };
  const HatCase cases[] = {
      {SDL_HAT_UP, {UP}},       {SDL_HAT_DOWN, {DOWN}},       {SDL_HAT_LEFT, {LEFT}},
      {SDL_HAT_RIGHT, {RIGHT}}, {SDL_HAT_LEFTUP, {UP, LEFT}}, {SDL_HAT_RIGHTDOWN, {DOWN, RIGHT}},
      {SDL_HAT_CENTERED, {}},
  };
  const Device stick = plug(false);
  InputState* st = inp_create(nullptr);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->controllers[0], nullptr) << "a stick SDL does not know is read raw";
  for (const HatCase& c : cases) {
    SDL_JoystickSetVirtualHat(stick.handle, 0, c.hat);
    pump_and_poll();
    EXPECT_EQ(held(0), c.pressed) << "hat " << int(c.hat);
  }
}

// inp_create runs with no device, so all three are plugged in while running. The third waits with
// no free slot and takes slot 0 once the first is pulled; after it leaves, a fourth takes slot 0
// while the raw stick keeps slot 1.
TEST_F(PadTest, PluggedPadsTakeTheFirstFreePlayerSlot) {
  ASSERT_NE(inp_create(nullptr), nullptr);
  const Device first = plug(true);
  const Device second = plug(false);
  const Device third = plug(true);
  SDL_JoystickSetVirtualButton(first.handle, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(second.handle, 1, 1);  // raw button 1: BUTTON2
  SDL_JoystickSetVirtualButton(third.handle, SDL_CONTROLLER_BUTTON_START, 1);
  pump_and_poll();
  EXPECT_EQ(held(0), std::vector<int>{BUTTON1}) << "plugged in while running: player 1";
  EXPECT_EQ(held(1), std::vector<int>{BUTTON2}) << "the next one: player 2";

  unplug(first);
  pump_and_poll();
  EXPECT_EQ(held(0), std::vector<int>{START}) << "the waiting pad takes the freed slot at once";
  EXPECT_EQ(held(1), std::vector<int>{BUTTON2});

  unplug(third);
  pump_and_poll();
  EXPECT_TRUE(held(0).empty());
  const Device fourth = plug(true);
  SDL_JoystickSetVirtualButton(fourth.handle, SDL_CONTROLLER_BUTTON_B, 1);
  pump_and_poll();
  EXPECT_EQ(held(0), std::vector<int>{BUTTON2}) << "player 1's slot is the first free one";
  EXPECT_EQ(held(1), std::vector<int>{BUTTON2});
}

// Buttons held only by the pad, and their latches, go in the same poll it is pulled; UP, also held
// by a key, stays held and latched.
TEST_F(PadTest, PulledOutPadReleasesItsButtonsAndTheirLatchesThatFrame) {
  ASSERT_NE(inp_create(nullptr), nullptr);
  const Device pad = plug(true);
  SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualButton(pad.handle, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  keys[SDL_SCANCODE_UP] = 1;  // the keyboard holds UP as well
  pump_and_poll();
  ASSERT_EQ(held(0), (std::vector<int>{UP, LEFT, BUTTON1}));
  ASSERT_EQ(inp_any_press(), 1);  // latches BUTTON1, as the attract skip test does
  inp_latch_set(LATCH_LEFT, 0, 1);
  inp_latch_set(LATCH_UP, 0, 1);

  unplug(pad);
  inp_poll(nullptr);  // no pump in between: the same frame's sample sees it gone
  EXPECT_EQ(held(0), std::vector<int>{UP});
  EXPECT_EQ(inp_latch_get(LATCH_BUTTON1, 0), 0);
  EXPECT_EQ(inp_latch_get(LATCH_LEFT, 0), 0);
  EXPECT_EQ(inp_latch_get(LATCH_UP, 0), 1) << "the key still holds UP";

  const Device again = plug(true);
  SDL_JoystickSetVirtualButton(again.handle, SDL_CONTROLLER_BUTTON_A, 1);
  pump_and_poll();
  EXPECT_EQ(inp_any_press(), 1) << "the first press after plugging back in counts";
}

// No bad file may add a mapping or make the stick a controller. A missing, empty or garbage file
// returns 0; a folder, a FIFO and files past PAD_MAPPING_MAX_BYTES or PAD_MAPPING_MAX_LINES return
// -1.
TEST_F(PadTest, MappingFilesAreBoundedAndBadOnesChangeNothing) {
  // Mapping counts and SDL_IsGameController need the game controller subsystem, which SetUp does
  // not start.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
  const Device stick = plug(false);
  const std::string line = mapping_line(guid_of(stick), "a:b0,b:b1,start:b2,back:b3,");
  const std::string path_fifo = dir + "/fifo.txt";
  // A FIFO with no writer: a blocking open for reading would wait forever, so this case checks the
  // loader refuses it without hanging.
  ASSERT_EQ(mkfifo(path_fifo.c_str(), 0600), 0);
  struct FileCase {
    const char* what;
    std::string path;
    int result;
  };
  // The garbage file holds a line of NUL and 0xFF bytes, a short bad GUID, a GUID of 5000 commas,
  // an 8-character GUID and the stick's GUID with 3000 characters of buttons; none of them may be
  // taken.
  const FileCase cases[] = {
      {"missing", dir + "/none.txt", 0},
      {"empty", write("empty.txt", ""), 0},
      {"a folder", dir, -1},
      {"a FIFO (never blocks)", path_fifo, -1},
      {"past the size bound",
       write("huge.txt", line + std::string(static_cast<size_t>(PAD_MAPPING_MAX_BYTES), '#')), -1},
      {"past the line bound", write("lines.txt", line + std::string(PAD_MAPPING_MAX_LINES, '\n')),
       -1},
      {"garbage",
       write("junk.txt", std::string("\x00\xff,,,\n", 6) + mapping_line("zz", "a:b0,") +
                             mapping_line(std::string(5000, ','), "") +
                             mapping_line("03000000", "a:b0,") +
                             mapping_line(guid_of(stick), std::string(3000, 'a'))),
       0},
  };
  const int before = SDL_GameControllerNumMappings();
  for (const FileCase& c : cases) {
    EXPECT_EQ(pad_load_mappings(c.path), c.result) << c.what;
    EXPECT_EQ(SDL_GameControllerNumMappings(), before) << c.what;
    EXPECT_FALSE(SDL_IsGameController(stick.index)) << c.what;
  }
  // One line short of the line bound is still read.
  const std::string good =
      write("good.txt", "# a comment\n" + line + std::string(PAD_MAPPING_MAX_LINES - 3, '\n'));
  // The comment line, the mapping line and PAD_MAPPING_MAX_LINES - 3 empty lines make one line
  // fewer than the bound.
  EXPECT_EQ(pad_load_mappings(good), 1);
  EXPECT_TRUE(SDL_IsGameController(stick.index));
}

// Runs the start-up case twice: mapping file in the folder given as the second argument of
// inp_create, or in the one given as the third, with a trailing slash.
class PadFolderTest : public PadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PadFolderTest, MappingFileMakesAStickKnownAtStartUp) {
  const bool beside_game = GetParam();
  const Device stick = plug(false);
  // Remapped so that raw button 0, BUTTON1 when read raw, is BACK.
  write(PAD_MAPPING_FILE, mapping_line(guid_of(stick), "back:b0,a:b1,"));
  InputState* st = inp_create(nullptr, beside_game ? dir : "", beside_game ? "" : dir + "/");
  ASSERT_NE(st, nullptr);
  EXPECT_NE(st->controllers[0], nullptr);
  SDL_JoystickSetVirtualButton(stick.handle, 0, 1);
  pump_and_poll();
  // Under the mapping raw button 0 is BACK, which the game reads as COIN; read raw it would have
  // been BUTTON1.
  EXPECT_EQ(held(0), std::vector<int>{COIN});
}

INSTANTIATE_TEST_SUITE_P(BesideTheGameOrInThePreferenceFolder, PadFolderTest, ::testing::Bool());

}  // namespace
