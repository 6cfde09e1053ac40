#pragma once
// An axis-aligned box given by its centre and half-size.
#include "platform/core/math.h"

namespace orv {

struct Bounds {
  Vector3 center;
  Vector3 extents;
  constexpr Bounds() = default;
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }
  // The box around this one after an affine transform.
  Bounds Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
      e[row] = std::fabs(m.at(row, 0)) * extents.x + std::fabs(m.at(row, 1)) * extents.y +
               std::fabs(m.at(row, 2)) * extents.z;
    }
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
  }
};

}  // namespace orv
