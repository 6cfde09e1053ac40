#pragma once
// A scene's height for every car shadow above the ground; the latest one
// made is the one in force.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class SceneCarShadow : public Component {
 public:
  static inline Ref<SceneCarShadow> Instance;
  float offsety = 0.1f;
  void Awake() override { Instance = this; }
};

}  // namespace orv
