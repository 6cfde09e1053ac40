#include "garage/apply_customization.h"

#include "core/catalogue.h"
#include "core/save_manager.h"
#include "garage/appearance_steps.h"
#include "garage/car_materials.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "vehicle/car_audio.h"
#include "vehicle/car_controller.h"

namespace orv {

ApplyCustomization::ApplyCustomization() = default;

void ApplyCustomization::Start() {
  TakeFittedFromLiveRecord();
  CarStance stance = AppearanceSteps::ReadStance(0);
  car = GetComponent<CarController>();
  stance = AppearanceSteps::BalanceRule(stance);
  camber = stance.camber;
  suspensionFront = stance.front;
  suspensionBack = stance.back;

  AppearanceSteps::Spoiler(spoilerTransform, spoilerIndex, spoilerData);
  if (carMaterial) {
    AppearanceSteps::BodyColor(*carMaterial, carColorIndex, carColorData);
    Scene* scene = SceneManager::GetActiveScene();
    if (scene && scene->name() == "Drift")
      AppearanceSteps::DriftPaint(*carMaterial);
    else if (carMaterial == CarMaterials::Paint())
      CarMaterials::ResetPaint();  // a drift run before must not leave the shared paint shiny
  }
  if (car)
    AppearanceSteps::Rims(*car, rimIndex, rimData);
  else
    Debug::LogWarning("ApplyCustomization: no car controller beside it; rims not fitted");
  AppearanceSteps::Sticker(sticker, stickerIndex, stickerData);
  AppearanceSteps::Hood(gameObject(), hoodIndex, hoodData, true);
  AppearanceSteps::Exhaust(exhaustTransform, exhaustIndex, exhaustData);
  if (windowMaterial) AppearanceSteps::WindowTint(*windowMaterial, windowIndex, windowColorData);
  AppearanceSteps::Grill(gameObject(), grillIndex, grillData, true);
  // The fitted engine sound is the one heard on the road.
  if (auto* audio = GetComponent<CarAudio>()) {
    SaveManager* save = SaveManager::instance.get();
    if (save && save->carData && !save->carData->carDatas.empty())
      audio->SetEnginePack(save->carData->carDatas[0].es);
  }
}

}  // namespace orv
