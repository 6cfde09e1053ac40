#include "online/send_light_event.h"

#include <string>

#include "online/multi_light_on_car.h"
#include "platform/core/debug.h"
#include "platform/core/ops.h"
#include "platform/netobj/network_objects.h"
#include "platform/netobj/network_view.h"
#include "platform/ui/button.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"

namespace orv {

int32_t SendLightEvent::CommandFor(int32_t index, const CarController& car) {
  switch (index) {
    case kHazard:
    case kLeft:
    case kRight: {
      static constexpr int kTarget[] = {CarController::All, CarController::Left,
                                        CarController::Right};
      return car.indicatorsOn == kTarget[index] ? MultiLightOnCar::kIndicatorsOff : index;
    }
    case kHeadlights:
      return car.lowBeamHeadLightsOn ? MultiLightOnCar::kLowBeamsOff : MultiLightOnCar::kLowBeamsOn;
    case kHorn:
      return MultiLightOnCar::kHorn;
    default:
      return -1;
  }
}

void SendLightEvent::Awake() {
  if (auto* b = GetComponent<Button>()) {
    Ref<SendLightEvent> self(this);
    b->onClick.AddListener([self] {
      if (self && self->isActiveAndEnabled()) self->Send();
    });
  }
}

void SendLightEvent::Send() {
  CarController* car = CarSceneManager::activePlayerVehicle();
  if (!car) return;
  int32_t command = CommandFor(index, *car);
  if (command < 0) return;
  Debug::Log("send visual event on click: " + std::to_string(command));
  // A car that is not in a room has nobody to tell.
  NetworkView* view = car->GetComponent<NetworkView>();
  if (!objects && !view) return;
  NetworkObjects& layer = objects ? *objects : view->objects();
  if (!layer.client().inRoom()) return;
  layer.RaiseEvent(MultiLightOnCar::kLightEventCode,
                   {net::NetValue(layer.localActor()), net::NetValue(command)}, false);
}

void SendLightEvent::RegisterOps() {
  Ops::Register("SendLightEvent.Send", [](const OpArg& arg) {
    int index = Ops::Convert<int>(arg);
    for (SendLightEvent* s : FindObjectsOfType<SendLightEvent>())
      if (s->index == index && s->isActiveAndEnabled()) {
        // The button's whole click: this event, then the dashboard action.
        if (auto* b = s->GetComponent<Button>()) {
          b->onClick.Invoke();
        } else {
          s->Send();
        }
        return;
      }
    Debug::LogWarning("SendLightEvent.Send: no light button " + std::to_string(index));
  });
}

}  // namespace orv
