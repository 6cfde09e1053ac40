#pragma once
// Whenever its panel shows: the info part drops into place, and after `time`
// seconds the buttons follow with the button-slide sound.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/rect_transform.h"

namespace orv {

class MissionCompleteAnim : public Component {
 public:
  Ref<RectTransform> info, buttons;
  float time = 2;

  void OnEnable() override;

 private:
  Routine SlideSound();
};

// The failure panel's counterpart: no behaviour.
class MissionFailAnim : public Component {};

// Marks a tutorial object; no behaviour.
class TutorialObject : public Component {};

}  // namespace orv
