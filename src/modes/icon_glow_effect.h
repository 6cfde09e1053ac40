#pragma once
// An icon that glows now and then: on half of its showings, after a first
// delay, it fades in and out `effectCount` times, `nextEffectTime` apart.
// Hidden, it stops and goes dark.
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace orv {

class IconGlowEffect : public Component {
 public:
  static constexpr float kFade = 0.8f;
  float startingDelay = 1;
  float nextEffectTime = 2;
  int effectCount = 1;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Glow();
  void SetAlpha(float a);
};

}  // namespace orv
