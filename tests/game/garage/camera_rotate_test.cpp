// The garage camera: the vertical clamp, aiming from the kind panels (also
// under a resting finger), drags over controls, the idle drift and the decal views.
#include "garage/camera_rotate.h"

#include <gtest/gtest.h>

#include "game/core/game_fixture.h"
#include "platform/core/input.h"
#include "platform/scene_render/camera.h"
#include "platform/ui/ui_factory.h"

namespace orv::gametest {
namespace {

TEST(CameraRotateClamp, WrapsOncePastAFullTurnThenLimits) {
  struct Case {
    float in, out;
  } cases[] = {{-20, 0}, {100, 90}, {92, 90}, {45, 45}, {-370, 0}, {400, 40}, {0, 0}, {90, 90}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.in, 0, 90), c.out) << c.in;
}

class CameraRotateTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameObject* target = GameObject::Create("Target");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({4, 1.5f, 3});
    cam->AddComponent<Camera>();
    orbit = cam->AddComponent<CameraRotate>();
    orbit->targetObject = target;
    Frames(1);
  }
  // A button covering the middle of the screen.
  void ControlUnderPointer() {
    GameObject* canvas = UIFactory::CreateCanvas("Canvas")->gameObject();
    UIFactory::CreateButton(canvas, "Panel", "", {0.5f, 0.5f}, {}, {600, 400});
    Frames(1);
  }
  CameraRotate* orbit = nullptr;
};

TEST_F(CameraRotateTest, AimIsAppliedOnTheNextFrameEvenUnderAFinger) {
  ControlUnderPointer();
  Input::PointerDown(0, {640, 360});
  Frames(1);
  orbit->Aim(-90, -20);
  Frames(1);
  EXPECT_FALSE(orbit->test);
  EXPECT_FLOAT_EQ(orbit->xDeg, -90);
  EXPECT_FLOAT_EQ(orbit->yDeg, 0);  // clamped
  orbit->Aim(180, 100);
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->yDeg, 90);
  // Smoothing turns the camera towards the aim frame by frame.
  Frames(200);
  const Vector3 fwd = orbit->transform().forward();
  EXPECT_NEAR(fwd.y, -1.0f, 0.02f);
  Input::PointerUp(0);
}

TEST_F(CameraRotateTest, ADragOverAControlDoesNotTurnTheCameraButOneOutsideDoes) {
  ControlUnderPointer();
  const float start = orbit->xDeg;
  Input::PointerDown(0, {640, 360});
  Frames(1);
  for (int i = 0; i < 5; ++i) {
    Input::PointerMove(0, {660.0f + 20.0f * static_cast<float>(i), 360});
    Frames(1);
  }
  EXPECT_NEAR(orbit->xDeg, start, 0.2f);  // only the idle drift could move it, and it has not begun
  Input::PointerUp(0);
  Frames(1);

  Input::PointerDown(0, {100, 100});
  Frames(1);
  for (int i = 0; i < 5; ++i) {
    Input::PointerMove(0, {120.0f + 20.0f * static_cast<float>(i), 100});
    Frames(1);
  }
  EXPECT_GT(orbit->xDeg, start + 5);
  Input::PointerUp(0);
}

TEST_F(CameraRotateTest, IdleDriftStartsAfterFiftyFramesAndStopsAfterTheDecalEditor) {
  orbit->Aim(-126, 10);
  Frames(1);
  const float x0 = orbit->xDeg;
  Frames(49);
  EXPECT_FLOAT_EQ(orbit->xDeg, x0);
  Frames(100);
  EXPECT_GT(orbit->xDeg, x0);

  orbit->SetDecalPosition({92, 0, 0}, true);
  EXPECT_FLOAT_EQ(orbit->xDeg, 0);
  EXPECT_FLOAT_EQ(orbit->yDeg, 92);
  EXPECT_EQ(orbit->targetOffset, (Vector3{-0.15f, -1, 0.4f}));
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->yDeg, 90);  // the top view is clamped

  orbit->EnableRotation();
  EXPECT_EQ(orbit->targetOffset, orbit->targetOffsetNormal);
  EXPECT_FLOAT_EQ(orbit->xDeg, -126);
  Frames(300);
  EXPECT_FLOAT_EQ(orbit->xDeg, -126);  // no more drift this visit
}

TEST_F(CameraRotateTest, StaysAtTheAverageDistanceFromTheTarget) {
  Frames(300);
  const float d =
      Vector3::Distance(orbit->transform().position(), orbit->targetObject->transform().position());
  EXPECT_NEAR(d, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace orv::gametest
