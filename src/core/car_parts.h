#pragma once
// The customisable part kinds; the value is the index used everywhere
// (ownership arrays, rent entries, online properties).
#include <cstdint>

namespace orv {

enum class CarParts : std::int32_t {
  SPOILER = 0,
  CAR_COLOR = 1,
  RIM = 2,
  STICKER = 3,
  HOOD = 4,
  EXHAUST = 5,
  BAGGAGE = 6,  // the boot: lid and interior variants
  WINDOW_COLOR = 7,
  GRILL = 8,
  ENGINE_SOUND = 9,
};

inline constexpr int kCarPartKinds = 10;

}  // namespace orv
