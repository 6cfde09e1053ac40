#pragma once
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace orv {

// Pulses a label's text between opaque and 0.3 while enabled.
class AlphaAnim : public Component {
 public:
  RectTransform* rect = nullptr;  // own rectangle when unset
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace orv
