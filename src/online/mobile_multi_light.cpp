#include "online/mobile_multi_light.h"

#include "driving/ui_dashboard_multi.h"
#include "platform/core/debug.h"
#include "platform/ui/image.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"

namespace orv {

namespace {
void Tint(const Ref<Image>& img, Color c) {
  if (Image* i = img.get()) i->color = c;
}
}  // namespace

void MobileMultiLight::Start() { isAnyIndicatorOn = false; }

void MobileMultiLight::OnEnable() {
  UIDashboardMulti::OnIndicatorSwitchedOn.Add(this, &MobileMultiLight::OnIndicatorSwitchedOn);
  UIDashboardMulti::OnHeadlightsChanged.Add(this, &MobileMultiLight::OnHeadlightsChanged);
}

void MobileMultiLight::OnDisable() {
  UIDashboardMulti::OnIndicatorSwitchedOn.Remove(this, &MobileMultiLight::OnIndicatorSwitchedOn);
  UIDashboardMulti::OnHeadlightsChanged.Remove(this, &MobileMultiLight::OnHeadlightsChanged);
}

void MobileMultiLight::HeadlightOn() { Tint(headlightImg, headlightOn); }
void MobileMultiLight::HeadlightOff() { Tint(headlightImg, Color::white()); }

void MobileMultiLight::Update() {
  // The local car may come a moment after the panel.
  if (!car) car = CarSceneManager::activePlayerVehicle();
  CarController* c = car.get();
  if (!c || !CarSettings::instance().mobileControllerEnabled) return;
  bool firstHalf = c->indicatorTimer < 0.5f;
  switch (c->indicatorsOn) {
    case CarController::Left:
      Tint(indicatorRightImg, Color::white());
      Tint(indicatorAllImg, hazardOff);
      Tint(indicatorLeftImg, firstHalf ? kBlinkOn : Color::white());
      break;
    case CarController::Right:
      Tint(indicatorLeftImg, Color::white());
      Tint(indicatorAllImg, hazardOff);
      Tint(indicatorRightImg, firstHalf ? kBlinkOn : Color::white());
      break;
    case CarController::All:
      Tint(indicatorLeftImg, Color::white());
      Tint(indicatorRightImg, Color::white());
      Tint(indicatorAllImg, firstHalf ? hazardOn : hazardOff);
      break;
    default:
      if (isAnyIndicatorOn) {
        Tint(indicatorLeftImg, Color::white());
        Tint(indicatorRightImg, Color::white());
        Tint(indicatorAllImg, Color::white());
        isAnyIndicatorOn = false;
        Debug::Log("indicator off, images off multiiiii");
      }
      break;
  }
  // The car's own blink timer wraps at 1 s (the car does this too).
  if (c->indicatorsOn != CarController::Off && c->indicatorTimer >= 1.0f) c->indicatorTimer = 0;
}

}  // namespace orv
