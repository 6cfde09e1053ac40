#pragma once
// The game's shared enumerations (all 32-bit). The value names of FuelType
// and Color are also the localisation keys of their display texts.
#include <cstdint>

namespace orv {

struct Enums {
  enum class LevelTypes : std::int32_t { Parking = 0, Slalom = 1, Drift = 2 };
  enum class FreeMaps : std::int32_t { Airport = 0, City = 1 };
  enum class SkillLevel : std::int32_t {
    Beginner = 0,
    Amateur = 1,
    Disciple = 2,
    Rookie = 3,
    DriftKing = 4,
    F1Racer = 5,
    Pilot = 6,
    Master = 7
  };
  enum class FuelType : std::int32_t { gas = 0, gasAndLpg = 1 };
  enum class CarModel : std::int32_t { _14 = 0, _14ie = 1, _16 = 2, _16ie = 3, S = 4 };
  enum class HorsePower : std::int32_t { _51_71 = 0, _71 = 1, _80 = 2, _83 = 3 };
  enum class EngineCapacity : std::int32_t { _1372 = 0, _1581 = 1, _1601_1800 = 2 };
  enum class Color : std::int32_t {
    white = 0,
    red = 1,
    yellow = 2,
    green = 3,
    beige = 4,
    blue = 5,
    black = 6,
    smoked = 7,
    burgundy = 8,
    pink = 9,
    orange = 10,
    turquoise = 11,
    purple = 12
  };
};

}  // namespace orv
