#pragma once
// On each light and horn button of the online dashboard: tells the other
// players what the button is about to do to the local car. The command is
// decided from the car as it is before the button's own dashboard action
// changes it, so this component goes on the button before that action.
#include <cstdint>

#include "platform/core/component.h"

namespace orv {

class CarController;
class NetworkObjects;

class SendLightEvent : public Component {
 public:
  enum Index : int32_t { kHazard = 0, kLeft = 1, kRight = 2, kHeadlights = 3, kHorn = 4 };
  int32_t index = kHazard;
  // The layer to send through; when unset, that of the car's network view.
  NetworkObjects* objects = nullptr;

  // The command a press of button `index` sends for the car as it is now;
  // -1 for an index that is no button.
  static int32_t CommandFor(int32_t index, const CarController& car);

  // The button's click.
  void Send();

  void Awake() override;
  // "SendLightEvent.Send" with the button's index.
  static void RegisterOps();
};

}  // namespace orv
