// How-to-play demonstration: slot 0 alone on map 9 at x 720 with items 0-3, the 23 script steps
// of 201 frames each, the one command each command step puts in the queue, the captions in
// both languages, the hints toggling between the step's frames, the title plate, the exits, and
// everything put back at the end. The scene runs through its own loop on a scripted keyboard.
#include "scenes/howto.h"

#include "battle/objects.h"
#include "core/mode.h"
#include "core/sys.h"
#include "cpu/queue.h"
#include "match/match.h"
#include "match/turn.h"
#include "scenes/howto_art.h"
#include "tests/support/attract_fixture.h"

namespace {

using attract_test::AttractWorld;
using attract_test::Entries;
using attract_test::keyboard;
using attract_test::picture;
using attract_test::solid_frame;

constexpr int STEP_FRAMES = 201;
constexpr int SCRIPT_FRAMES = HOWTO_STEPS * STEP_FRAMES;
constexpr int HINT_MS = 100;  // 6 frames: a hint toggles every 7th frame
constexpr uint32_t PLATE_COLOUR = 0x123456;

uint32_t caption_colour(int c) {
  return 0xC00000 + 0x100 * c;
}
uint32_t hint_colour(int h, int frame) {
  return 0x00C000 + 0x10 * h + frame;
}

// The lesson as the script must give it: kind, caption, the hints' frame pairs, and the
// command (code, count, arg, vx, vy) of the command steps.
struct Row {
  int kind, caption;
  std::array<int, 6> hints;
  int code, count, arg;
  double vx, vy;
};
constexpr Row SCRIPT_ROWS[HOWTO_STEPS] = {
    {1, 0, {1, 2, 0, 0, 0, 0}, -1, 0, 0, 0, 0},
    {2, 0, {2, 2, 0, 0, 0, 0}, CPU_MOVE, 80, 1, 0, 0},
    {2, 0, {1, 1, 0, 0, 0, 0}, CPU_MOVE, 70, 0, 0, 0},
    {1, 1, {3, 4, 0, 0, 0, 0}, -1, 0, 0, 0, 0},
    {2, 1, {4, 4, 0, 0, 0, 0}, CPU_AIM, 80, 1, 0, 0},
    {2, 1, {3, 3, 0, 0, 0, 0}, CPU_AIM, 40, 0, 0, 0},
    {1, 2, {0, 0, 0, 1, 0, 0}, -1, 0, 0, 0, 0},
    {2, 2, {0, 0, 1, 1, 0, 0}, CPU_CHARGE, 60, 0, -3, -3},
    {1, 3, {0, 0, 0, 0, 0, 0}, -1, 0, 0, 0, 0},
    {2, 3, {0, 0, 0, 0, 0, 0}, CPU_FIRE, 0, 0, -4, -4},
    {1, 4, {0, 0, 0, 0, 0, 1}, -1, 0, 0, 0, 0},
    {2, 4, {0, 0, 0, 0, 1, 1}, CPU_OPEN_MENU, 0, 0, -3, -3},
    {1, 5, {1, 2, 0, 0, 0, 0}, -1, 0, 0, 0, 0},
    {2, 5, {2, 2, 0, 0, 0, 0}, CPU_MENU_STEP, 0, 1, -3, -3},
    {1, 6, {0, 0, 0, 1, 0, 0}, -1, 0, 0, 0, 0},
    {2, 6, {0, 0, 1, 1, 0, 0}, CPU_MENU_SELECT, 0, 1, -3, -3},
    {1, 7, {0, 0, 0, 0, 0, 1}, -1, 0, 0, 0, 0},
    {2, 7, {0, 0, 0, 0, 1, 1}, CPU_LOOK, 0, 1, -3, -3},
    {1, 8, {1, 2, 0, 0, 0, 0}, -1, 0, 0, 0, 0},
    {2, 8, {1, 1, 0, 0, 0, 0}, CPU_SCROLL, 30, 2, -3, -3},
    {2, 8, {4, 4, 0, 0, 0, 0}, CPU_SCROLL, 30, 1, -3, -3},
    {1, 9, {0, 0, 0, 0, 0, 1}, -1, 0, 0, 0, 0},
    {2, 9, {0, 0, 0, 0, 1, 1}, CPU_BACK_TO_AIM, 0, 0, -3, -3},
};

class HowtoTest : public AttractWorld {
 protected:
  Entries extra_pictures() override {
    Entries e;
    for (int c = 0; c < 10; c++)
      e[HOWTO_CAPTION_ROW[c]] = picture({solid_frame(30, 12, caption_colour(c))});
    for (int h = 0; h < HOWTO_HINT_COUNT; h++) {
      std::vector<IcsFrame> frames;
      const int n = h == 0 ? HOWTO_STICK_FRAMES : HOWTO_BUTTON_FRAMES;
      for (int f = 0; f < n; f++) frames.push_back(solid_frame(16, 16, hint_colour(h, f), HINT_MS));
      e[HOWTO_HINTS[h].picture] = picture(frames);
    }
    e[HOWTO_TITLE_PLATE] = picture({solid_frame(40, 10, PLATE_COLOUR)});
    return e;
  }
  void set_language(int language) {
    eeprom_write_u8(EE_LANGUAGE, language);
    settings_load();
  }
};

TEST_F(HowtoTest, SlotZeroAloneOnMapNineWithTheFirstFourItems) {
  player_set_slot_active(CPU_SLOT, 1);  // as after a game the CPU won
  ASSERT_EQ(howto_setup(), 1);
  EXPECT_EQ(mode_howto_active(), 1);
  EXPECT_EQ(sys_scene(), SCENE_HOWTO);
  EXPECT_EQ(match_stage(), HOWTO_MAP);
  EXPECT_EQ(match_map_id(), HOWTO_MAP);
  EXPECT_EQ(player_slot_active(0), 1);
  EXPECT_EQ(player_slot_active(1), 0);
  EXPECT_EQ(player_slot_active(CPU_SLOT), 0) << "no opponent";
  EXPECT_EQ(player_tank(0)->x, 720);
  EXPECT_EQ(player_tank(0)->kind, 0);
  for (int i = 0; i < 4; i++) EXPECT_EQ(player_tank(0)->items[i], i) << "item place " << i;
  EXPECT_EQ(snd_current_music(), 0);
  EXPECT_EQ(howto_step_index(), 0);
  EXPECT_EQ(howto_step_timer(), HOWTO_STEP_FRAMES);
  for (int h = 0; h < HOWTO_HINT_COUNT; h++) {
    EXPECT_EQ(howto_hint(h).frame, 0);
    EXPECT_EQ(howto_hint(h).toggle, 0);
    EXPECT_EQ(howto_hint(h).frame_delay, 6);
    EXPECT_EQ(howto_hint(h).frame_count, h == 0 ? HOWTO_STICK_FRAMES : HOWTO_BUTTON_FRAMES);
  }
  howto_restore();
  EXPECT_EQ(player_slot_active(0), 0);
  EXPECT_EQ(player_slot_active(CPU_SLOT), 1);
  EXPECT_EQ(mode_howto_active(), 0);
}

TEST_F(HowtoTest, ScriptIsTheLessonStepByStep) {
  for (int i = 0; i < HOWTO_STEPS; i++) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Row& r = SCRIPT_ROWS[i];
    const HowtoStep& s = howto_script_step(i);
    EXPECT_EQ(s.kind, r.kind);
    EXPECT_EQ(s.caption, r.caption);
    for (int b = 0; b < 6; b++) EXPECT_EQ(s.hint_frames[b], r.hints[b]) << "byte " << b + 2;
    if (r.kind != HOWTO_COMMAND) continue;
    EXPECT_EQ(s.command.code, r.code);
    EXPECT_EQ(s.command.count, r.count);
    EXPECT_EQ(s.command.arg, r.arg);
    EXPECT_EQ(s.command.vx, r.vx);
    EXPECT_EQ(s.command.vy, r.vy);
    EXPECT_EQ(s.command.item_slot, 0);
  }
  EXPECT_EQ(howto_script_step(HOWTO_STEPS).kind, HOWTO_END);
}

// Every step shows its caption for 201 frames: 200 counted down and the frame on which the
// next step is taken (still showing the old caption). A command step empties the queue and
// puts exactly its command in.
TEST_F(HowtoTest, StepsLast201FramesAndQueueTheirCommand) {
  std::vector<int> step_of_poll;
  std::vector<uint32_t> caption_of_poll;
  std::vector<int> queue_length(HOWTO_STEPS, -1), queue_code(HOWTO_STEPS, -2);
  int crates = 0;
  int plates = 0;
  keyboard.watch = [&](int) {
    const int step = howto_step_index();
    if (queue_length[step] < 0) {
      queue_length[step] = cpu_queue_length();
      queue_code[step] = cpu_queue_last_code();
    }
    step_of_poll.push_back(step);
    caption_of_poll.push_back(pixel(175, 125));
    crates += obj_crates_count();
    plates += pixel(12, 14) == PLATE_COLOUR && pixel(51, 23) == PLATE_COLOUR;
  };
  EXPECT_EQ(scene_howto(), 1);
  // The last step's 201st frame ends the script before it is shown.
  ASSERT_EQ(static_cast<int>(step_of_poll.size()), SCRIPT_FRAMES - 1);
  for (int p = 0; p < SCRIPT_FRAMES - 1; p++) {
    ASSERT_EQ(step_of_poll[p], (p + 1) / STEP_FRAMES) << "poll " << p;
    ASSERT_EQ(caption_of_poll[p], caption_colour(SCRIPT_ROWS[p / STEP_FRAMES].caption))
        << "poll " << p;
  }
  for (int s = 1; s < HOWTO_STEPS; s++) {
    if (SCRIPT_ROWS[s].kind != HOWTO_COMMAND) continue;
    EXPECT_EQ(queue_length[s], 1) << "step " << s;
    EXPECT_EQ(queue_code[s], SCRIPT_ROWS[s].code) << "step " << s;
  }
  EXPECT_EQ(crates, 0) << "no supply crates in the lesson";
  EXPECT_EQ(mode_howto_active(), 0);
  EXPECT_EQ(round_battle_running(), 0);
  EXPECT_EQ(player_slot_active(0), 0);
  EXPECT_EQ(plates, SCRIPT_FRAMES - 1) << "the title plate on every frame";
}

// A hint shows frame 0 until its delay first passes (7 frames for a 6-frame delay), then
// toggles between the step's two frames for it, second one first.
TEST_F(HowtoTest, HintsToggleBetweenTheStepsFrames) {
  ASSERT_EQ(howto_setup(), 1);
  for (int n = 1; n <= 30; n++) {
    ASSERT_EQ(howto_frame(), 0);
    const int toggles = n / 7;
    const int stick = toggles == 0 ? 0 : (toggles % 2 == 1 ? 2 : 1);  // step 0: frames 1 and 2
    EXPECT_EQ(howto_hint(0).frame, stick) << "frame " << n;
    EXPECT_EQ(pixel(211, 31), hint_colour(0, stick)) << "frame " << n;
    EXPECT_EQ(pixel(251, 51), hint_colour(1, 0)) << "button hints stay up in step 0";
    EXPECT_EQ(pixel(285, 51), hint_colour(2, 0));
  }
  // Step 6 presses button 1 (frames 0 and 1); the hint keeps its own clock across steps.
  while (howto_step_index() < 6) ASSERT_EQ(howto_frame(), 0);
  const int toggle = howto_hint(1).toggle;
  int n = 0;
  while (howto_hint(1).toggle == toggle && n++ < 10) ASSERT_EQ(howto_frame(), 0);
  EXPECT_EQ(howto_hint(1).frame, howto_hint(1).toggle);
  EXPECT_EQ(pixel(251, 51), hint_colour(1, howto_hint(1).toggle));
  howto_restore();
}

TEST_F(HowtoTest, BothLanguagesShowTheSameCaptions) {
  for (int language : {0, 1}) {
    set_language(language);
    ASSERT_EQ(howto_setup(), 1);
    EXPECT_EQ(howto_language(), language);
    ASSERT_EQ(howto_frame(), 0);
    EXPECT_EQ(pixel(170, 120), caption_colour(0));
    EXPECT_EQ(pixel(199, 131), caption_colour(0));
    EXPECT_NE(pixel(169, 120), caption_colour(0));
    howto_restore();
  }
}

struct ExitCase {
  const char* name;
  int free_play;
  SDL_Scancode key;
  int result;
};

class HowtoExitTest : public HowtoTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(HowtoExitTest, LeavesAfterTheFrameAndPutsEverythingBack) {
  const ExitCase& c = GetParam();
  player_set_slot_active(CPU_SLOT, 1);
  credit_set_free_play(c.free_play);
  hold(c.key, 1000, 5000);
  EXPECT_EQ(scene_howto(), c.result);
  EXPECT_EQ(keyboard.polls, c.result ? SCRIPT_FRAMES - 1 : 1001);
  EXPECT_EQ(mode_howto_active(), 0);
  EXPECT_EQ(round_battle_running(), 0);
  EXPECT_EQ(player_slot_active(0), 0);
  EXPECT_EQ(player_slot_active(CPU_SLOT), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, HowtoExitTest,
    ::testing::Values(ExitCase{"coin", 0, SDL_SCANCODE_5, 0},
                      ExitCase{"p1_button1_free_play", 1, SDL_SCANCODE_A, 0},
                      ExitCase{"p2_button1_free_play", 1, SDL_SCANCODE_KP_1, 0},
                      ExitCase{"button1_without_free_play", 0, SDL_SCANCODE_A, 1}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
