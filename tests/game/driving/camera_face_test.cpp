#include "driving/camera_face.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "vehicle/car_scene_manager.h"

namespace orv::testing {
namespace {

class CameraFaceTest : public EngineTest {
 protected:
  void TearDown() override {
    CarSceneManager::SetActiveMainCamera(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(CameraFaceTest, TagStandsUprightFacingTheCamerasHeadingOnceACameraExists) {
  GameObject* tag = GameObject::Create("NameTag");
  tag->transform().SetRotation(Quaternion::Euler(10, 20, 30));
  tag->AddComponent<CameraFace>();
  Frames(3);  // no camera yet: the tag waits as it is
  EXPECT_LT(Quaternion::Angle(tag->transform().rotation(), Quaternion::Euler(10, 20, 30)), 0.01f);
  struct Case {
    Vector3 camera;  // Euler angles
    float yaw;
  };
  GameObject* cam = GameObject::Create("Main Camera");
  CarSceneManager::SetActiveMainCamera(cam);
  for (Case c : {Case{{25, 70, 0}, 70}, Case{{-10, 200, 15}, 200}, Case{{0, 0, 0}, 0}}) {
    cam->transform().SetRotation(Quaternion::Euler(c.camera));
    Frames(1);
    EXPECT_LT(Quaternion::Angle(tag->transform().rotation(), Quaternion::Euler(0, c.yaw, 0)), 0.05f)
        << c.yaw;
  }
  // The first camera found stays the one followed.
  GameObject* other = GameObject::Create("Other Camera");
  other->transform().SetRotation(Quaternion::Euler(0, 120, 0));
  CarSceneManager::SetActiveMainCamera(other);
  Frames(1);
  EXPECT_LT(Quaternion::Angle(tag->transform().rotation(), Quaternion::identity()), 0.05f);
}

}  // namespace
}  // namespace orv::testing
