#include "garage/buy_something.h"

#include <string>
#include <vector>

#include "core/save_manager.h"
#include "garage/ui_manager.h"
#include "platform/core/debug.h"

namespace orv {

namespace {

CarData& Record() {
  SaveManager* save = SaveManager::instance.get();
  return save && save->carData ? *save->carData : SaveManager::LiveCarData();
}

// Owns and fits the entry; false when the car or the entry lies outside the
// record, which only a catalogue that disagrees with the record can cause.
bool OwnAndFit(CarParts kind, int carIndex, int partIndex) {
  CarData& data = Record();
  if (carIndex < 0 || static_cast<size_t>(carIndex) >= data.carDatas.size()) return false;
  CarDataSlots& slots = data.carDatas[static_cast<size_t>(carIndex)];
  std::vector<bool>& owned = slots.owned(kind);
  if (partIndex < 0 || static_cast<size_t>(partIndex) >= owned.size()) {
    Debug::LogError("Garage: entry " + std::to_string(partIndex) + " of kind " +
                    std::to_string(static_cast<int>(kind)) +
                    " is outside the per-car record; the catalogue and car_data.json disagree");
    return false;
  }
  owned[static_cast<size_t>(partIndex)] = true;
  slots.fitted(kind) = partIndex;
  return true;
}

}  // namespace

void BuySomething(CarParts kind, int carIndex, int price, int partIndex) {
  SaveManager* save = SaveManager::instance.get();
  if (save) save->SetPlayerMoney(save->PlayerMoney() - price);
  if (UIManager* ui = UIManager::instance.get(); ui && ui->buyPart)
    ui->buyPart->gameObject()->SetActive(false);
  if (IsDressingKind(kind)) OwnAndFit(kind, carIndex, partIndex);
  if (save) {
    save->SaveCars();
    save->SaveGameData();
  }
}

void GetFreeSomething(CarParts kind, int carIndex, int partIndex) {
  if (IsDressingKind(kind)) OwnAndFit(kind, carIndex, partIndex);
}

}  // namespace orv
