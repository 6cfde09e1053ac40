#include "garage/modified_car.h"

#include "core/catalogue.h"
#include "core/save_manager.h"
#include "garage/appearance_steps.h"

namespace orv {

ModifiedCar::ModifiedCar() = default;

void ModifiedCar::Start() {
  TakeFittedFromLiveRecord();
  const CarStance stance = AppearanceSteps::BalanceRule(AppearanceSteps::ReadStance(0));
  camber = stance.camber;
  suspensionFront = stance.front;
  suspensionBack = stance.back;

  AppearanceSteps::Spoiler(spoilerTransform, spoilerIndex, spoilerData);
  if (carMaterial) AppearanceSteps::BodyColor(*carMaterial, carColorIndex, carColorData);
  AppearanceSteps::Sticker(sticker, stickerIndex, stickerData);
  AppearanceSteps::Hood(hoodTransform ? hoodTransform.get() : gameObject(), hoodIndex, hoodData,
                        false);
  AppearanceSteps::Exhaust(exhaustTransform, exhaustIndex, exhaustData);
  if (windowMaterial) AppearanceSteps::WindowTint(*windowMaterial, windowIndex, windowColorData);
  AppearanceSteps::Grill(grillTransform ? grillTransform.get() : gameObject(), grillIndex,
                         grillData, false);
}

}  // namespace orv
