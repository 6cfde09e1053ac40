#include "driving/set_auto_gear_state.h"

#include "driving/gear_control.h"
#include "driving/mobile_multi_control.h"
#include "platform/core/debug.h"
#include "platform/core/input.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/physics/car_simulation.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"

namespace orv {

namespace {
constexpr int kFirstGear = 0;
constexpr int kReverse = 2;
}  // namespace

void SetAutoGearState::RegisterOperations() {
  Ops::Method<SetAutoGearState>("SetAutoGearState.Set_D", &SetAutoGearState::Set_D);
  Ops::Method<SetAutoGearState>("SetAutoGearState.Set_R", &SetAutoGearState::Set_R);
}

void SetAutoGearState::SemiAutomatic(CarController* car) {
  if (!car) return;
  car->semiAutomaticGear = true;
  // The car refreshes its flag from the gearbox every step, so the gearbox
  // has to hear it too or the flag would fall back at once.
  if (CarSimulation* sim = car->simulation()) sim->drivetrain().semiAutomaticGear = true;
}

void SetAutoGearState::Start() {
  if (!gearControl && gameObject()->parent())
    gearControl = gameObject()->parent()->GetComponentInParent<GearControl>();
  if (!gearControl) gearControl = GetComponentInParent<GearControl>();
  StartCoroutine(TurnOnSemiAutomatic());
}

Routine SetAutoGearState::TurnOnSemiAutomatic() {
  Scene* scene = SceneManager::GetActiveScene();
  if (scene && scene->name() == kOnlineSceneName) {
    co_await WaitUntil([] { return MobileMultiControl::OnlinePlayerCar() != nullptr; });
  } else if (!CarSceneManager::activePlayerVehicle()) {
    Debug::Log(kNoVehicleLog);
    co_await WaitUntil([] { return CarSceneManager::activePlayerVehicle() != nullptr; });
  }
  SemiAutomatic(CarSceneManager::activePlayerVehicle());
}

void SetAutoGearState::Update() {
  // Keyboard and pad: R or the left shoulder backs up, E or the right one drives.
  const bool back = Input::GetGamepadButton(GamepadButton::LeftShoulder);
  const bool drive = Input::GetGamepadButton(GamepadButton::RightShoulder);
  if (Input::GetKeyDown(KeyCode::R) || (back && !padBack_)) Set_D();
  if (Input::GetKeyDown(KeyCode::E) || (drive && !padDrive_)) Set_R();
  padBack_ = back;
  padDrive_ = drive;
}

void SetAutoGearState::Select(int direction) {
  if (!gearControl) {
    Debug::LogWarning("SetAutoGearState: no gear control above " + gameObject()->path());
    return;
  }
  gearControl->gearDirection = direction;
  gearControl->ApplyGear();
}

void SetAutoGearState::Set_D() { Select(kReverse); }
void SetAutoGearState::Set_R() { Select(kFirstGear); }

}  // namespace orv
