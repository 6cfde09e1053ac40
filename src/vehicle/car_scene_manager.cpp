#include "vehicle/car_scene_manager.h"

#include "platform/automation/automation.h"
#include "platform/core/debug.h"
#include "vehicle/car_controller.h"
#include "vehicle/hood_camera.h"

namespace orv {

namespace {
struct State {
  Ref<CarController> vehicle;
  Ref<GameObject> playerCamera;
  Ref<GameObject> mainCamera;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

CarController* CarSceneManager::activePlayerVehicle() { return S().vehicle; }

void CarSceneManager::SetActivePlayerVehicle(CarController* car) {
  if (S().vehicle.get() == car) return;
  S().vehicle = car;
  OnVehicleChanged.Raise(car);
}

GameObject* CarSceneManager::activePlayerCamera() { return S().playerCamera; }
void CarSceneManager::SetActivePlayerCamera(GameObject* camera) { S().playerCamera = camera; }
GameObject* CarSceneManager::activeMainCamera() { return S().mainCamera; }
void CarSceneManager::SetActiveMainCamera(GameObject* camera) { S().mainCamera = camera; }

bool CarSceneManager::IsHoodCamera() {
  GameObject* cam = S().mainCamera;
  if (!cam) return false;
  HoodCamera* hood = cam->GetComponentInParent<HoodCamera>();
  return hood && hood->enabled();
}

CarController* CarSceneManager::SpawnPlayerVehicle(const Template& car, Vector3 position,
                                                   Quaternion rotation) {
  GameObject* go = Instantiate(car, position, rotation);
  CarController* c = go ? go->GetComponentInChildren<CarController>(true) : nullptr;
  if (!c) {
    Debug::LogError("SpawnPlayerVehicle: template \"" + car.name() + "\" has no CarController");
    if (go) Destroy(go);
    return nullptr;
  }
  RegisterPlayerVehicle(c);
  return c;
}

void CarSceneManager::RegisterPlayerVehicle(CarController* car) {
  if (!car) return;
  CarController* previous = S().vehicle;
  if (previous && previous != car) previous->canControl = false;
  car->canControl = true;
  car->externalController = false;
  car->SetEngineRunning(true);
  car->gameObject()->tag = "Player";
  SetActivePlayerVehicle(car);
}

void CarSceneManager::TransportPlayerVehicle(Vector3 position, Quaternion rotation) {
  CarController* car = S().vehicle;
  if (!car) {
    Debug::LogWarning("TransportPlayerVehicle: there is no player vehicle");
    return;
  }
  car->Transport(position, rotation);
}

void CarSceneManager::RegisterCarDump() {
  Automation::SetDumpSection("car", []() -> nlohmann::json {
    CarController* car = activePlayerVehicle();
    if (!car) return nullptr;
    Vector3 p = car->transform().position();
    return {{"speed", car->speed}, {"position", {p.x, p.y, p.z}}, {"driftAngle", car->driftAngle}};
  });
}

}  // namespace orv
