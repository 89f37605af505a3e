// The battle camera: centring with its limits and the smooth pan toward a tank.
#include <gtest/gtest.h>

#include "core/mode.h"
#include "tests/support/battle_fixture.h"

namespace {

using battle_test::BattleWorld;

class CameraTest : public BattleWorld {};

TEST_F(CameraTest, CentringIsLimitedToTheWorld) {
  struct Case {
    int x, y, cx, cy;
  };
  const Case cases[] = {{0, 0, 0, 0}, {1199, 719, 880, 524}, {600, 360, 440, 262}, {161, 99, 1, 1}};
  for (const Case& c : cases) {
    camera_center(c.x, c.y);
    EXPECT_EQ(camera_x(), c.cx);
    EXPECT_EQ(camera_y(), c.cy);
    EXPECT_EQ(camera_half_x(), c.cx / 2);
    EXPECT_EQ(camera_half_y(), c.cy / 2);
  }
}

TEST_F(CameraTest, PanMakesThirtyOneShrinkingStepsToTheTank) {
  camera_center(600, 360);
  TankRecord t{};
  t.x = 800;
  t.y = 300;
  camera_pan_to(&t);
  int steps = 0;
  int last_x = camera_x();
  int biggest = 0;
  while (camera_pan_step()) {
    biggest = std::max(biggest, camera_x() - last_x);
    last_x = camera_x();
    steps++;
  }
  EXPECT_EQ(steps, 31);
  EXPECT_NEAR(camera_x(), 640, 3);
  EXPECT_NEAR(camera_y(), 202, 3);
  EXPECT_GE(biggest, 28);  // the first step is about a seventh of the way
}

TEST_F(CameraTest, PanStopsAtTheWorldsEdge) {
  camera_center(600, 360);
  TankRecord t{};
  t.x = 1190;
  t.y = 360;
  camera_pan_to(&t);
  int steps = 0;
  while (camera_pan_step()) steps++;
  EXPECT_LE(steps, 30);  // the steps add up to a little more than the distance
  EXPECT_EQ(camera_x(), 880);
  EXPECT_EQ(camera_pan_active(), 0);
}

TEST_F(CameraTest, PansAreSkippedWhileTheCpuPlans) {
  camera_center(600, 360);
  TankRecord t{};
  t.x = 100;
  t.y = 100;
  mode_set_cpu_turn_active(1);
  camera_pan_to(&t);
  EXPECT_EQ(camera_pan_active(), 0);
  mode_set_cpu_turn_active(0);
  camera_pan_to(&t);
  EXPECT_EQ(camera_pan_active(), 1);
  camera_center(600, 360);
  EXPECT_EQ(camera_pan_active(), 0);
}

}  // namespace
