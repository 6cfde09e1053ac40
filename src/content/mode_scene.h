#pragma once
// What every driving mode scene starts from: the save manager and the ad
// facade when the scene is entered directly (scripts, tests), the chase
// camera, the sun and the fog, and the car catalogue to spawn from.
#include "core/player_cars.h"

namespace orv {

class Catalogue;

class ModeScene {
 public:
  static void EnsureServices();
  static void BuildWorld();
  static PlayerCars Cars(const Catalogue& catalogue);
};

}  // namespace orv
