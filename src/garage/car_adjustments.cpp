#include "garage/car_adjustments.h"

#include "garage/appearance_steps.h"
#include "garage/menu_car.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/tween.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "settings/sound_manager.h"

namespace orv {

namespace {

constexpr float kTurnSeconds = 0.8f;
constexpr float kShowSeconds = 1.0f;
const Vector3 kDoorOpenL{0, 36, 0};
const Vector3 kDoorOpenR{0, -36, 0};

void OpenSound() {
  if (SoundManager::instance) SoundManager::instance->PlayOpenDoor();
}
void CloseSound() {
  if (SoundManager::instance) SoundManager::instance->PlayCloseDoor();
}

float LocalAngle(GameObject* go, int axis) {
  return go ? go->transform().localEulerAngles()[axis] : 0.0f;
}

}  // namespace

void CarAdjustments::Awake() {
  if (!instance) instance = this;
}

void CarAdjustments::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void CarAdjustments::Start() {
  if (car) {
    const CarStance s = AppearanceSteps::ReadStance(carIndex);
    car->SetSuspension(true, s.front);
    car->SetSuspension(false, s.back);
    SetCamberTo(s.camber);
  }
  BindSliders();
}

void CarAdjustments::BindSliders() {
  const CarStance s = AppearanceSteps::ReadStance(carIndex);
  Ref<CarAdjustments> self(this);
  auto bind = [&](Slider* slider, float lo, float hi, float value, void (CarAdjustments::*fn)()) {
    if (!slider) return;
    slider->minValue = lo;
    slider->maxValue = hi;
    slider->SetValue(value, false);
    slider->onValueChanged.AddListener([self, fn](float) {
      if (self) (self.get()->*fn)();
    });
  };
  bind(suspensionFSlider, suspensionMin, suspensionMax, s.front, &CarAdjustments::SetSuspensionF);
  bind(suspensionBSlider, suspensionMin, suspensionMax, s.back, &CarAdjustments::SetSuspenionB);
  bind(camberSlider, camberMin, camberMax, s.camber, &CarAdjustments::SetCamber);
}

// ---- plate and window text ------------------------------------------------------

void CarAdjustments::PlateSet() { SetPlateText(plateInput ? plateInput->text() : std::string()); }

void CarAdjustments::SetPlateText(const std::string& text) {
  if (car) {
    for (TextMesh* plate : {car->plateTextF.get(), car->plateTextB.get()}) {
      if (!plate) continue;
      plate->gameObject()->SetActive(true);
      plate->text.text = text;
    }
  }
  PlayerPrefs::SetString(AppearanceSteps::PlateKey(carIndex), text);
}

void CarAdjustments::PlateRemove() {
  if (car)
    for (TextMesh* plate : {car->plateTextF.get(), car->plateTextB.get()})
      if (plate) plate->text.text.clear();
  // Empty, not deleted: the plate stays blank instead of going back to its default.
  PlayerPrefs::SetString(AppearanceSteps::PlateKey(carIndex), "");
  if (plateInput) plateInput->SetText("");
}

void CarAdjustments::SetWindowText() {
  SetWindowTextTo(windowInput ? windowInput->text() : std::string());
}

void CarAdjustments::SetWindowTextTo(const std::string& text) {
  if (car && car->windowText) {
    car->windowText->text.text = text;
    GameObject* go = car->windowText->gameObject();
    if (!go->activeSelf()) go->SetActive(true);
  }
  PlayerPrefs::SetString(AppearanceSteps::WindowTextKey(carIndex), text);
}

// ---- suspension and camber ------------------------------------------------------

void CarAdjustments::SetSuspensionF() {
  if (suspensionFSlider) SetSuspensionFTo(suspensionFSlider->value());
}

void CarAdjustments::SetSuspenionB() {
  if (suspensionBSlider) SetSuspensionBTo(suspensionBSlider->value());
}

void CarAdjustments::SetCamber() {
  if (camberSlider) SetCamberTo(camberSlider->value());
}

void CarAdjustments::SetSuspensionFTo(float value) {
  if (car) car->SetSuspension(true, value);
  PlayerPrefs::SetFloat(AppearanceSteps::SuspensionFrontKey(carIndex), value);
}

void CarAdjustments::SetSuspensionBTo(float value) {
  if (car) car->SetSuspension(false, value);
  PlayerPrefs::SetFloat(AppearanceSteps::SuspensionBackKey(carIndex), value);
}

void CarAdjustments::SetCamberTo(float c) {
  if (car && car->wc[0] && car->wc[1] && car->wc[2] && car->wc[3]) {
    // Left wheels lean by +c and right ones by -c about the forward axis; the
    // rear wheels take the front wheels' other two angles.
    const Vector3 l = car->wc[0]->transform().eulerAngles();
    const Vector3 r = car->wc[1]->transform().eulerAngles();
    car->wc[0]->transform().SetEulerAngles({l.x, l.y, c});
    car->wc[2]->transform().SetEulerAngles({l.x, l.y, c});
    car->wc[1]->transform().SetEulerAngles({r.x, r.y, -c});
    car->wc[3]->transform().SetEulerAngles({r.x, r.y, -c});
  }
  PlayerPrefs::SetFloat(AppearanceSteps::CamberKey(carIndex), c);
}

// ---- doors and boot lid ---------------------------------------------------------

void CarAdjustments::TurnTo(GameObject* go, Vector3 to, float seconds) {
  if (!go) return;
  Tween::Cancel(go);
  const Quaternion from = go->transform().localRotation();
  const Quaternion target = Quaternion::Euler(to);
  Ref<GameObject> ref(go);
  Tween::Value(go, 0, 1, seconds, [ref, from, target](float t) {
    if (ref)
      ref->transform().SetLocalRotation(t >= 1 ? target : Quaternion::Slerp(from, target, t));
  }).SetEase(Ease::OutQuart);
}

void CarAdjustments::OpenDoors() {
  if (!car || !car->doorL) return;
  if (LocalAngle(car->doorL, 1) < 1) {
    TurnTo(car->doolR, kDoorOpenR, kTurnSeconds);
    TurnTo(car->doorL, kDoorOpenL, kTurnSeconds);
    OpenSound();
  } else {
    TurnTo(car->doolR, {}, kTurnSeconds);
    TurnTo(car->doorL, {}, kTurnSeconds);
    CloseSound();
  }
}

void CarAdjustments::OpenBaggage() {
  if (!car || !car->baggage) return;
  TurnTo(car->baggage, LocalAngle(car->baggage, 0) < 1 ? Vector3{60, 0, 0} : Vector3{},
         kTurnSeconds);
}

void CarAdjustments::CloseBaggage() {
  if (!car || !car->baggage || LocalAngle(car->baggage, 0) <= 1) return;
  TurnTo(car->baggage, {}, kTurnSeconds);
  CloseSound();
}

void CarAdjustments::ShowBaggage() {
  if (!car || !car->baggage || LocalAngle(car->baggage, 0) >= 1) return;
  TurnTo(car->baggage, {60, 0, 0}, kShowSeconds);
}

void CarAdjustments::CheckDoors() {
  if (!car) return;
  CloseBaggage();
  if (car->doorL && LocalAngle(car->doorL, 1) > 1) {
    TurnTo(car->doolR, {}, kTurnSeconds);
    TurnTo(car->doorL, {}, kTurnSeconds);
    CloseSound();
  }
}

void CarAdjustments::RegisterOps() {
  using C = CarAdjustments;
  Ops::Method<C>("Customize.PlateSet", &C::PlateSet);
  Ops::Method<C>("Customize.PlateRemove", &C::PlateRemove);
  Ops::Method<C>("Customize.SetWindowText", &C::SetWindowText);
  Ops::Method<C>("Customize.SetPlateText", &C::SetPlateText);
  Ops::Method<C>("Customize.SetWindowTextTo", &C::SetWindowTextTo);
  Ops::Method<C>("Customize.SetSuspensionF", &C::SetSuspensionFTo);
  Ops::Method<C>("Customize.SetSuspensionB", &C::SetSuspensionBTo);
  Ops::Method<C>("Customize.SetCamber", &C::SetCamberTo);
  Ops::Method<C>("Customize.OpenDoors", &C::OpenDoors);
  Ops::Method<C>("Customize.OpenBaggage", &C::OpenBaggage);
  Ops::Method<C>("Customize.CloseBaggage", &C::CloseBaggage);
  Ops::Method<C>("Customize.CheckDoors", &C::CheckDoors);
}

}  // namespace orv
