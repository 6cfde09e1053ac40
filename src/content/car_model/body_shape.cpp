#include "content/car_model/body_shape.h"

#include <cmath>

namespace orv::car_model {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
float Smooth(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}
constexpr float kArchRadius = 0.42f;
}  // namespace

float BodyShape::HalfWidth(float z) {
  if (z > 1.7f) return Lerp(0.85f, 0.8f, Smooth((z - 1.7f) / 0.4f));
  if (z < -1.75f) return Lerp(0.85f, 0.82f, Smooth((-1.75f - z) / 0.33f));
  return 0.85f;
}

float BodyShape::Bottom(float z) {
  float y = std::fabs(z) > 1.95f ? 0.3f : 0.26f;
  for (float zc : {1.2f, -1.2f}) {
    const float dz = z - zc;
    if (std::fabs(dz) <= kArchRadius)
      y = std::max(y, 0.3f + std::sqrt(kArchRadius * kArchRadius - dz * dz));
  }
  return y;
}

float BodyShape::Top(float z) {
  if (z >= 1.0f) return Lerp(0.86f, 0.75f, Smooth((z - 1.0f) / 1.1f));   // bonnet
  if (z >= 0.35f) return Lerp(1.35f, 0.86f, (z - 0.35f) / 0.65f);        // windscreen
  if (z >= -0.75f) return 1.36f + 0.015f * std::cos((z + 0.2f) * 2.4f);  // roof
  if (z >= kBootFront) return Lerp(1.35f, 0.94f, (-0.75f - z) / 0.55f);  // rear window
  return Lerp(0.94f, 0.91f, (kBootFront - z) / (kBootFront - kTail));    // boot deck
}

float BodyShape::Belt(float z) { return std::min(0.84f, Top(z) - 0.03f); }

float BodyShape::Glasshouse(float z) {
  if (z > 0.85f) return Smooth((1.0f - z) / 0.15f);
  if (z < -1.15f) return Smooth((z - kBootFront) / 0.15f);
  return 1;
}

Vector3 BodyShape::Point(float z, int k) {
  const float w = HalfWidth(z), top = Top(z), bottom = Bottom(z), belt = Belt(z);
  const float g = Glasshouse(z);
  switch (k) {
    case 0:
      return {w - 0.07f, bottom, z};
    case 1:
      return {w - 0.005f, Mathf::Clamp(bottom + 0.1f, bottom + 0.02f, belt - 0.03f), z};
    case 2:
      return {w, belt, z};
    case 3:
      return {Lerp(w - 0.04f, w - 0.05f, g), Lerp(top - 0.008f, belt + 0.035f, g), z};
    case 4:
      return {Lerp(w - 0.14f, 0.68f, g), Lerp(top, top - 0.015f, g), z};
    case 5:
      return {Lerp(w - 0.21f, 0.61f, g), top + 0.004f, z};
    default:
      return {0, top + 0.02f, z};
  }
}

Vector2 BodyShape::UV(float z, int k, bool left) {
  static constexpr float kRight[kPoints] = {1.0f, 0.93f, 0.7f, 0.67f, 0.6f, 0.57f, 0.5f};
  const float u = left ? 1.0f - kRight[k] : kRight[k];
  return {u, (z - kTail) / (kNose - kTail)};
}

}  // namespace orv::car_model
