#pragma once
// The mode manager of the airport map (scene 4): the car starts at (50, 0, 150) turned -90°,
// and each visit lays out 3 to 7 money pickups.
#include "modes/free_roam_manager.h"

namespace orv {

class GameManagerAirport : public FreeRoamManager {
 public:
  static inline Ref<GameManagerAirport> instance;

  static constexpr int kMinPickups = 3, kMaxPickups = 7;

 protected:
  Vector3 StartPosition() const override { return {50, 0, 150}; }
  float StartYaw() const override { return -90; }
  int MinPickups() const override { return kMinPickups; }
  int MaxPickups() const override { return kMaxPickups; }
  const char* Name() const override { return "GameManagerAirport"; }
  bool ClaimInstance() override {
    if (instance && instance.get() != this) return false;
    instance = this;
    return true;
  }
};

}  // namespace orv
