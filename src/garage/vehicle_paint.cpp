#include "garage/vehicle_paint.h"

#include "core/catalogue.h"
#include "core/save_manager.h"
#include "garage/appearance_steps.h"

namespace orv {

VehiclePaint::VehiclePaint() { carPaintData = Catalogue::Get().carColors; }

void VehiclePaint::Start() {
  const CarData& record = SaveManager::LiveCarData();
  const int car = SaveManager::instance ? SaveManager::instance->OwnedCarIndex() : 0;
  if (car >= 0 && car < static_cast<int>(record.carDatas.size()))
    paintIndex = record.carDatas[static_cast<size_t>(car)].cc;
  if (carMaterial) AppearanceSteps::BodyColor(*carMaterial, paintIndex, carPaintData);
}

}  // namespace orv
