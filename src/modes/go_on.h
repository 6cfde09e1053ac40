#pragma once
// A countdown panel: it scales into view, its bar empties over `time`
// seconds and the panel hides itself when the bar runs out; yes and no hide
// it at once. Hidden, it is ready for the next time (full bar, 4 s).
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace orv {

class GoOn : public Component {
 public:
  static constexpr float kTime = 4;

  Ref<Image> img;  // the bar; the second image among the children when not set
  float time = kTime;

  void Yes();
  void No();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  static void RegisterOps();
};

}  // namespace orv
