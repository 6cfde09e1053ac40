#pragma once
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace orv {

// Slides an image back and forth horizontally between originalX and `to`.
class ImageAnim : public Component {
 public:
  float originalX = 70;
  float to = 0;
  RectTransform* rect = nullptr;  // own rectangle when unset
  void OnEnable() override;
};

}  // namespace orv
