#include "garage/vehicle_rim.h"

#include "core/catalogue.h"
#include "core/save_manager.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"

namespace orv {

VehicleRim::VehicleRim() { rimData = Catalogue::Get().rimData; }

void VehicleRim::Start() {
  const CarData& record = SaveManager::LiveCarData();
  const int car = SaveManager::instance ? SaveManager::instance->OwnedCarIndex() : 0;
  if (car >= 0 && car < static_cast<int>(record.carDatas.size()))
    wheelIndex = record.carDatas[static_cast<size_t>(car)].rm;
  if (wheelIndex < 0 || wheelIndex >= static_cast<int>(rimData.rims.size())) {
    Debug::LogWarning("VehicleRim: rim entry " + std::to_string(wheelIndex) +
                      " is not in the catalogue");
    return;
  }
  GameObject* root = gameObject();
  while (root->parent()) root = root->parent();
  wheelRot = root->transform().eulerAngles();
  const Vector3 angles =
      wheelRotation == Left ? Vector3{wheelRot.x, wheelRot.y + 180, wheelRot.z} : wheelRot;
  GameObject* copy = Instantiate(rimData.rims[static_cast<size_t>(wheelIndex)],
                                 transform().position(), Quaternion::Euler(angles));
  if (!copy) return;
  copy->SetParent(gameObject(), true);
  copy->transform().SetLocalScale(transform().localScale());
}

}  // namespace orv
