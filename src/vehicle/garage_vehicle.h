#pragma once
// The car as the garage shows it: four wheels with their settings and no
// driving. Wheel objects are the children "FL", "FR", "RL", "RR".
#include <array>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

struct GarageWheelCollider {
  float camber = 0;  // degrees
  float suspensionDistance = 0.2f;
  float radius = 0.3f;
};

struct GarageWheel {
  Ref<GameObject> wheelTransform;
  GarageWheelCollider collider;
  bool front = false;
  bool left = false;
};

class GarageVehicle : public Component {
 public:
  std::array<GarageWheel, 4> wheels;

  void Awake() override;
  // Tilts every wheel by the camber (tops inwards for negative values).
  void SetCamber(float degrees);
  // 0.01 or less becomes 0.05.
  void SetFrontSuspensionDistance(float distance);
  void SetRearSuspensionDistance(float distance);

 private:
  void FindWheels();
};

}  // namespace orv
