#pragma once
// The online light panel: tints the indicator, hazard and headlight button
// images from the local car's state, the indicator lamps blinking with the
// car's blink timer.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class CarController;
class Image;

class MobileMultiLight : public Component {
 public:
  static constexpr Color kHazardOff{150 / 255.0f, 0, 0, 1};
  static constexpr Color kHazardOn{1, 50 / 255.0f, 50 / 255.0f, 1};
  static constexpr Color kHeadlightOn{0, 100 / 255.0f, 1, 1};
  static constexpr Color kBlinkOn{0, 1, 0, 1};

  Ref<Image> indicatorLeftImg, indicatorRightImg, indicatorAllImg, headlightImg;
  Color hazardOff = kHazardOff, hazardOn = kHazardOn, headlightOn = kHeadlightOn;
  // Set by the dashboard when an indicator goes on; cleared once all are off.
  bool isAnyIndicatorOn = false;
  Ref<CarController> car;  // the local car, taken once it exists

  void HeadlightOn();
  void HeadlightOff();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnIndicatorSwitchedOn() { isAnyIndicatorOn = true; }
  void OnHeadlightsChanged(bool on) { on ? HeadlightOn() : HeadlightOff(); }
};

}  // namespace orv
