#include "garage/car_look.h"

#include "core/catalogue.h"
#include "core/save_manager.h"

namespace orv {

CarLook::CarLook() {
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

void CarLook::TakeFittedFromLiveRecord() {
  const CarData& record = SaveManager::LiveCarData();
  if (record.carDatas.empty()) return;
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

}  // namespace orv
