#pragma once
// The car's modelled dashboard: the rev counter and speedometer needles turn
// with the revs and the speed, and the interior lights glow with the low beams.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class CarController;
class LampLight;
class Transform;

enum class RotateAround { X = 0, Y = 1, Z = 2 };

// One needle: turned by -(multiplier x value) degrees about its own axis from
// the rotation it had when the dashboard woke.
struct RPMDial {
  Transform* dial = nullptr;
  float multiplier = 0.05f;  // degrees per rpm
  RotateAround rotateAround = RotateAround::Z;
  Quaternion startRotation;

  void Turn(float value) const;
};

struct SpeedoMeterDial : RPMDial {
  SpeedoMeterDial() { multiplier = 1; }  // degrees per km/h
};

struct InteriorLight {
  LampLight* light = nullptr;
  float intensity = 1;
};

class DashboardObjects : public Component {
 public:
  Ref<CarController> carController;
  RPMDial rPMDial;
  SpeedoMeterDial speedDial;
  std::vector<InteriorLight> interiorLights;

  void Awake() override;
  // The needles' resting rotations are taken here, once the authored parts
  // are in place.
  void Start() override;
  void Update() override;
};

}  // namespace orv
