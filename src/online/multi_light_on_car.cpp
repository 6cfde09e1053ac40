#include "online/multi_light_on_car.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/netobj/network_objects.h"
#include "platform/netobj/network_view.h"
#include "vehicle/car_controller.h"

namespace orv {

void MultiLightOnCar::Start() {
  car = GetComponent<CarController>();
  if (auto* view = GetComponent<NetworkView>()) localActorNum = view->ownerActor();
}

void MultiLightOnCar::OnEnable() {
  auto* view = GetComponent<NetworkView>();
  NetworkObjects& layer = view ? view->objects() : NetworkObjects::Main();
  layer.onEvent.Add(this, &MultiLightOnCar::OnEvent);
  listening_ = true;
}

void MultiLightOnCar::OnDisable() {
  if (!listening_) return;
  auto* view = GetComponent<NetworkView>();
  NetworkObjects& layer = view ? view->objects() : NetworkObjects::Main();
  layer.onEvent.Remove(this, &MultiLightOnCar::OnEvent);
  listening_ = false;
}

void MultiLightOnCar::Update() {
  CarController* c = car.get();
  if (!c) return;
  if (c->indicatorsOn != CarController::Off && c->indicatorTimer >= 1.0f) c->indicatorTimer = 0;
}

bool MultiLightOnCar::Apply(CarController& c, int32_t command) {
  switch (command) {
    case kHazard:
      c.indicatorsOn = CarController::All;
      return true;
    case kLeft:
      c.indicatorsOn = CarController::Left;
      return true;
    case kRight:
      c.indicatorsOn = CarController::Right;
      return true;
    case kLowBeamsOn:
      c.lowBeamHeadLightsOn = true;
      return true;
    case kHorn:
      c.Horn();
      return true;
    case kIndicatorsOff:
    case kIndicatorsOff2:
    case kIndicatorsOff3:
      c.indicatorsOn = CarController::Off;
      return true;
    case kLowBeamsOff:
      c.lowBeamHeadLightsOn = false;
      return true;
    default:
      return false;
  }
}

void MultiLightOnCar::OnEvent(const NetEvent& e) {
  if (e.code != kLightEventCode) return;
  const auto& p = e.payload;
  if (p.size() < 2 || p[0].type() != net::ValueType::Int || p[1].type() != net::ValueType::Int)
    return;
  // The server's stamp says who sent it; the actor inside the payload must
  // agree, and only the owner switches this car's lights.
  int32_t owner = localActorNum;
  if (auto* view = GetComponent<NetworkView>()) owner = view->ownerActor();
  if (e.sender != owner || p[0].AsInt() != owner) return;
  CarController* c = car ? car.get() : GetComponent<CarController>();
  if (!c) return;
  if (!Apply(*c, p[1].AsInt()))
    Debug::Log("light event: unknown command " + std::to_string(p[1].AsInt()) + " from actor " +
               std::to_string(e.sender));
}

}  // namespace orv
