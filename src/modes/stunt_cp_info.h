#pragma once
// The checkpoint notice: shown, it slides down into view, stays 2 s, slides
// back up and hides itself.
#include "platform/core/component.h"

namespace orv {

class StuntCpInfo : public Component {
 public:
  static constexpr float kShownY = -10, kHiddenY = 100;
  static constexpr float kSlideSeconds = 0.5f, kStaySeconds = 2;

  void OnEnable() override;
};

}  // namespace orv
