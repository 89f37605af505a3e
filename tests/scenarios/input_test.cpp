// Input through the headless runner: keyboard and joystick merged into one button table, the
// START join edge, and player 2's COIN.
#include <gtest/gtest.h>

#include "tests/support/headless.h"
#include "tests/support/png.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;

// Opens the operator menus and their joystick test, which shows each held button as "1".
constexpr const char* JOYSTICK_TEST =
    "5 down D\n5 down F\n7 up D\n7 up F\n20 tap Down\n24 tap A\n30 tap Down\n34 tap A\n";

// Player 1's column of the joystick test: the held flag of BUTTON1 (row 4) stands at (120, 144).
bool button1_shown_held(const RunResult& r, const char* shot) {
  Picture p;
  EXPECT_TRUE(load_picture(r.dir + "/" + shot, p));
  return picture_text_at(p, 120, 144, "1", WHITE);
}

TEST(ButtonTable, KeyboardAndJoystickMergeAndEitherKeepsTheButtonHeld) {
  const std::string script = std::string(JOYSTICK_TEST) +
                             "40 shot none.png\n"
                             "50 joy 0 button 0 down\n60 down A\n"
                             "65 shot both.png\n"
                             "70 up A\n75 shot joystick_only.png\n"
                             "80 joy 0 button 0 up\n85 shot released.png\n";
  RunResult r = run_headless(script, {"--frames", "90"});
  ASSERT_EQ(r.status, 0);
  EXPECT_FALSE(button1_shown_held(r, "none.png"));
  EXPECT_TRUE(button1_shown_held(r, "both.png"));
  EXPECT_TRUE(button1_shown_held(r, "joystick_only.png"));
  EXPECT_FALSE(button1_shown_held(r, "released.png"));
}

TEST(ButtonTable, AJoystickButtonSkipsTheLogoAsBUTTON1Does) {
  RunResult r = run_headless("30 joy 0 button 0 down\n40 joy 0 button 0 up\n",
                             {"--frames", "40", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[30]["scene"].text, "logo");
  EXPECT_NE(r.frames[31]["scene"].text, "logo");
}

TEST(ButtonTable, PlayerTwosCoinInsertsNothing) {
  RunResult r = run_headless("20 tap 6\n", {"--frames", "40", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  for (const Json& f : r.frames) ASSERT_EQ(f["credits"].as_int(), 0);
  EXPECT_EQ(r.frames[39]["scene"].text, "logo");
}

TEST(JoinEdge, AHeldStartJoinsOnceAndSpendsOneCredit) {
  // Two credits, then START held for a hundred frames.
  RunResult r = run_headless("10 tap 5\n20 tap 5\n40 down 1\n140 up 1\n",
                             {"--frames", "150", "--archive", "none"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.frames[39]["credits"].as_int(), 2);
  EXPECT_EQ(r.frames[42]["credits"].as_int(), 1);
  EXPECT_EQ(r.frames[149]["credits"].as_int(), 1);
}

}  // namespace
