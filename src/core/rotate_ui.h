#pragma once
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace orv {

// Spins an icon about the forward axis, one turn every `time` seconds.
class RotateUI : public Component {
 public:
  float time = 10;
  RectTransform* rect = nullptr;  // own rectangle when unset
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace orv
