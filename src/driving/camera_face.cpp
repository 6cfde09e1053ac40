#include "driving/camera_face.h"

#include "platform/core/game_object.h"
#include "vehicle/car_scene_manager.h"

namespace orv {

void CameraFace::Update() {
  // The car package's main camera may come a frame or more after the tag.
  if (!found) {
    GameObject* cam = CarSceneManager::activeMainCamera();
    if (!cam) return;
    target = cam;
    found = true;
  }
  GameObject* cam = target.get();
  if (!cam) return;
  float yaw = cam->transform().rotation().eulerAngles().y;
  transform().SetRotation(Quaternion::Euler(0, yaw, 0));
}

}  // namespace orv
