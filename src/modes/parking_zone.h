#pragma once
// One half of a parking spot, as a trigger volume. The car counts as inside
// the half only while one of its ends (both corners of its bumper) lies
// within the volume's footprint: touching the zone is not enough, or a car
// hanging over the painted line would count as parked. With the two halves
// filling the spot, both holding an end means the whole car is in the spot.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class BoxCollider;
class Collider;

class ParkingZone : public Component {
 public:
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void Update() override;
  void OnDisable() override;

  // Whether one end of `car`'s box footprint lies within `zone`'s box
  // footprint (heights ignored). A car collider that is not a box counts by
  // contact alone.
  static bool HoldsAnEnd(const BoxCollider& zone, const Collider& car);

 protected:
  // Reports the car's state to the parking manager.
  virtual void Mark(bool inside) = 0;

 private:
  void Refresh();

  std::vector<Ref<Collider>> touching_;  // player colliders in contact
  bool inside_ = false;
};

}  // namespace orv
