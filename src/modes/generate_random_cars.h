#pragma once
// Fills a scene's parked-car places: on its first frame, 2 to 6 randomly
// chosen parked-car templates stand at the first places of `carPositions`.
#include <vector>

#include "core/parked_car_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class GenerateRandomCars : public Component {
 public:
  static constexpr int kMinCars = 2, kMaxCars = 6;

  ParkedCarData carData;
  std::vector<Ref<GameObject>> carPositions;  // at least kMaxCars places

  void Start() override;
  const std::vector<Ref<GameObject>>& spawned() const { return spawned_; }

 private:
  std::vector<Ref<GameObject>> spawned_;
};

}  // namespace orv
