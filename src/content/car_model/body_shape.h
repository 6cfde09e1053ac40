#pragma once
// The saloon's body as a loft: cross-sections at stations along the car,
// each with the same seven points per side from the sill up to the middle of
// the roof (or bonnet, or boot deck). Every strip between two stations and two
// section points becomes flat quads of the paint, the glass or the dark trim.
#include "platform/core/math.h"

namespace orv::car_model {

struct BodyShape {
  static constexpr float kNose = 2.1f;
  static constexpr float kTail = -2.08f;
  static constexpr float kDoorFront = 0.74f;
  static constexpr float kDoorRear = -0.5f;
  static constexpr float kBootFront = -1.3f;
  static constexpr float kBootRear = -2.0f;
  static constexpr int kPoints = 7;  // sill, side, belt, shoulder, roof edge, gutter, middle

  static float HalfWidth(float z);
  static float Bottom(float z);
  static float Top(float z);
  static float Belt(float z);
  // 0 over the bonnet and boot, 1 where the glasshouse stands.
  static float Glasshouse(float z);
  // Section point k of the right side (x >= 0); mirror x for the left.
  static Vector3 Point(float z, int k);
  // Texture coordinates of point k: the left side, the top and the right side
  // are strips from u 0, 0.3 and 0.7; v runs from the tail (0) to the nose (1).
  static Vector2 UV(float z, int k, bool left);
};

}  // namespace orv::car_model
