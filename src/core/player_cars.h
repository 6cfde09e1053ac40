#pragma once
// Drivable car templates by car model index.
#include <string>
#include <vector>

namespace orv {

struct PlayerCars {
  std::vector<std::string> cars;
};

}  // namespace orv
