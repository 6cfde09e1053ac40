#pragma once
// The mode manager of the city map (scene 5): the car starts at (20, 0, -32) turned 140°,
// and each visit lays out 4 to 8 money pickups.
#include "modes/free_roam_manager.h"

namespace orv {

class GameManagerFree : public FreeRoamManager {
 public:
  static inline Ref<GameManagerFree> instance;

  static constexpr int kMinPickups = 4, kMaxPickups = 8;

 protected:
  Vector3 StartPosition() const override { return {20, 0, -32}; }
  float StartYaw() const override { return 140; }
  int MinPickups() const override { return kMinPickups; }
  int MaxPickups() const override { return kMaxPickups; }
  const char* Name() const override { return "GameManagerFree"; }
  bool ClaimInstance() override {
    if (instance && instance.get() != this) return false;
    instance = this;
    return true;
  }
};

}  // namespace orv
