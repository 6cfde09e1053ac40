#include "platform/core/random.h"

namespace orv {

namespace {
// xoshiro128** seeded through splitmix64: small, fast and identical everywhere.
struct Rng {
  std::uint32_t s[4];
  explicit Rng(std::uint64_t seed) { Seed(seed); }
  void Seed(std::uint64_t seed) {
    for (int i = 0; i < 4; i += 2) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s[i] = static_cast<std::uint32_t>(z);
      s[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
  }
  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  std::uint32_t Next() {
    std::uint32_t r = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return r;
  }
};
Rng& G() {
  static Rng r(0x5EED);
  return r;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { G().Seed(seed); }
std::uint32_t Random::NextU32() { return G().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint32_t span =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  std::uint32_t r;
  do r = G().Next();
  while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

float Random::value() { return static_cast<float>(G().Next() >> 8) / static_cast<float>(1u << 24); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace orv
