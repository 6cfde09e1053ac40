// Gestures of the fingers: which fingers count, their movement, twist and
// pinch, and the desktop stand-ins (wheel, right-drag).
#include "platform/ui/finger_gestures.h"

#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "platform/ui/ui_factory.h"
#include "support/ui_fixture.h"

namespace orv::testing {
namespace {

class FingerGesturesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FingerGestures::Ensure();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    // A control in the bottom-left corner.
    UIFactory::CreateButton(canvas->gameObject(), "B", "x", {0, 0}, {100, 100}, {200, 200});
  }
  void TearDown() override {
    Input::ReleaseAll();
    UiTest::TearDown();
  }
};

TEST_F(FingerGesturesTest, FingersThatBeganOverAControlDoNotCountEvenWhenTheyLeaveIt) {
  Input::PointerDown(0, {100, 100});  // over the button
  Input::PointerDown(1, {640, 360});
  Frames(1);
  // Measured within the frame that sees the moves, as a component's Update does.
  Input::PointerMove(0, {700, 400});  // slides off the button
  Input::PointerMove(1, {650, 370});
  auto fingers = FingerGestures::GetFingers();
  ASSERT_EQ(fingers.size(), 1u);
  EXPECT_EQ(fingers[0].id, 1);
  EXPECT_EQ(FingerGestures::GetFingers(true).size(), 2u);
  Vector2 d = FingerGestures::ScreenDelta(fingers);
  EXPECT_FLOAT_EQ(d.x, 10);
  EXPECT_FLOAT_EQ(d.y, 10);
  EXPECT_FLOAT_EQ(FingerGestures::TwistDegrees(fingers), 0) << "one finger does not twist";
  EXPECT_FLOAT_EQ(FingerGestures::PinchScale(fingers), 1) << "one finger does not pinch";
}

TEST_F(FingerGesturesTest, TwoFingersTwistAndPinchByTheirLine) {
  struct Case {
    const char* name;
    Vector2 a, b;  // where the two fingers move to from (600, 360) and (700, 360)
    float twist, pinch;
    Vector2 delta;
  } cases[] = {
      {"apart", {550, 360}, {750, 360}, 0, 2, {0, 0}},
      {"together", {625, 360}, {675, 360}, 0, 0.5f, {0, 0}},
      {"quarter turn left", {650, 310}, {650, 410}, 90, 1, {0, 0}},
      {"both up", {600, 400}, {700, 400}, 0, 1, {0, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::PointerDown(0, {600, 360});
    Input::PointerDown(1, {700, 360});
    Frames(1);
    Input::PointerMove(0, c.a);
    Input::PointerMove(1, c.b);
    auto f = FingerGestures::GetFingers();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NEAR(FingerGestures::TwistDegrees(f), c.twist, 1e-3f);
    EXPECT_NEAR(FingerGestures::PinchScale(f), c.pinch, 1e-4f);
    EXPECT_NEAR(FingerGestures::ScreenDelta(f).x, c.delta.x, 1e-4f);
    EXPECT_NEAR(FingerGestures::ScreenDelta(f).y, c.delta.y, 1e-4f);
    Input::PointerUp(0);
    Input::PointerUp(1);
    Frames(1);
  }
}

TEST_F(FingerGesturesTest, TheWheelPinchesOnADesktop) {
  Input::Scroll(1);
  EXPECT_NEAR(FingerGestures::PinchScale({}), 1.1f, 1e-5f);
  Frames(1);
  Input::Scroll(-2);
  EXPECT_NEAR(FingerGestures::PinchScale({}), 1 / (1.1f * 1.1f), 1e-4f);
}

}  // namespace
}  // namespace orv::testing
