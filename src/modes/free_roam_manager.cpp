#include "modes/free_roam_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/save_manager.h"
#include "core/utils.h"
#include "modes/money_add.h"
#include "modes/money_pos.h"
#include "platform/automation/automation.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"

namespace orv {

std::vector<int> FreeRoamManager::DrawSpotOrder() {
  std::vector<int> order;
  order.reserve(kSpotCount);
  for (int place = 0; place < kSpotCount; ++place) {
    int v = Random::Range(0, kSpotCount);
    while (std::find(order.begin(), order.end(), v) != order.end())
      v = Random::Range(0, kSpotCount);
    order.push_back(v);
  }
  return order;
}

// ---- scene start ---------------------------------------------------------------

void FreeRoamManager::Awake() {
  if (!ClaimInstance()) Destroy(gameObject());
  carPos = StartPosition();
  carRot = Quaternion::Euler(0, StartYaw(), 0);
  CreatePlayerCar();
}

void FreeRoamManager::CreatePlayerCar() {
  std::string name = playerCars.cars.empty() ? kPlayerCarTemplate : playerCars.cars.front();
  if (!Template::Has(name)) name = kPlayerCarTemplate;
  currentCar = CarSceneManager::SpawnPlayerVehicle(Template::Find(name), carPos, carRot);
}

void FreeRoamManager::Start() {
  CreateMoneys();
  ShowRadio(true);
  updateControl = true;
}

void FreeRoamManager::OnEnable() { MoneyAdd::AddOnMoneyAdd(this, &FreeRoamManager::AddMoney); }

void FreeRoamManager::OnDisable() {
  Credit();
  MoneyAdd::RemoveOnMoneyAdd(this, &FreeRoamManager::AddMoney);
}

// ---- pickups -------------------------------------------------------------------

void FreeRoamManager::CreateMoneys() {
  randomMoney = DrawSpotOrder();
  pickups_.clear();
  std::vector<MoneyPos*> spots;
  if (GameObject* parent = moneyPos.get())
    for (MoneyPos* p : parent->GetComponentsInChildren<MoneyPos>(true)) spots.push_back(p);
  if (spots.empty()) return;
  if (static_cast<int>(spots.size()) < kSpotCount)
    Debug::LogWarning(std::string(Name()) + ": only " + std::to_string(spots.size()) +
                      " money spots; a visit draws from 20");
  const int count = Random::Range(MinPickups(), MaxPickups() + 1);
  if (!money) {
    Debug::LogError(std::string(Name()) + ": no pickup template");
    return;
  }
  for (int k = 0; k < count; ++k) {
    const int spot = randomMoney[static_cast<size_t>(k)];
    if (spot >= static_cast<int>(spots.size())) continue;
    const Vector3 at = spots[static_cast<size_t>(spot)]->transform().position();
    pickups_.emplace_back(Instantiate(money, at, Quaternion{}));
  }
}

void FreeRoamManager::AddMoney() { SetCollectedMoney(collectedMoney_ + 1); }

void FreeRoamManager::SetCollectedMoney(int value) {
  collectedMoney_ = value;
  if (Text* t = moneyAnim.get()) Utils::MoneyUpAnim(t->rectTransform());
}

// Collected money lives only here until the manager goes; then it is paid
// and saved in one write.
void FreeRoamManager::Credit() {
  if (collectedMoney_ <= 0) return;
  if (SaveManager* save = Save()) {
    save->SetPlayerMoney(save->PlayerMoney() + collectedMoney_ * kMoneyPerPickup);
    collectedMoney_ = 0;
    save->SaveGameData();
  }
}

void FreeRoamManager::RegisterDump() {
  Automation::SetDumpSection("freeRoam", []() -> nlohmann::json {
    FreeRoamManager* m = FindObjectOfType<FreeRoamManager>();
    if (!m) return nullptr;
    nlohmann::json pickups = nlohmann::json::array();
    for (const Ref<GameObject>& p : m->pickups()) {
      if (!p) continue;
      const Vector3 at = p->transform().position();
      pickups.push_back({{"position", {at.x, at.y, at.z}}, {"waiting", p->activeSelf()}});
    }
    return {{"collected", m->CollectedMoney()}, {"pickups", pickups}};
  });
}

}  // namespace orv
