#include "garage/modified_car.h"

#include "core/catalogue.h"
#include "core/save_manager.h"
#include "garage/appearance_steps.h"

namespace orv {

ModifiedCar::ModifiedCar() {
  const Catalogue& c = Catalogue::Get();
  spoilerData = c.spoilerData;
  carColorData = c.carColors;
  rimData = c.rimData;
  stickerData = c.stickerData;
  hoodData = c.hoodData;
  exhaustData = c.exhaustData;
  windowColorData = c.windowColors;
  grillData = c.grillData;
}

void ModifiedCar::Start() {
  const CarData& record = SaveManager::LiveCarData();
  if (!record.carDatas.empty()) {
    const CarDataSlots& s = record.carDatas.front();
    rimIndex = s.rm;
    spoilerIndex = s.sp;
    carColorIndex = s.cc;
    stickerIndex = s.st;
    hoodIndex = s.hd;
    exhaustIndex = s.ex;
    windowIndex = s.wc;
    grillIndex = s.gr;
  }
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
