#pragma once
// Keeps a text above a car (another player's name tag) upright and turned
// the way the camera looks, so it reads the right way round from behind.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Transform;

class CameraFace : public Component {
 public:
  Ref<GameObject> target;  // the camera, the first one found
  bool found = false;

  void Update() override;
};

}  // namespace orv
