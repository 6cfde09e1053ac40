#pragma once
// Seeded uniform random numbers, the same sequence on every platform.
#include <cstdint>

namespace orv {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the
  // range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  static float value();  // [0, 1]
  static std::uint32_t NextU32();
};

}  // namespace orv
