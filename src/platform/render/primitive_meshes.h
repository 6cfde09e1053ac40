#pragma once
// Built-in meshes: the quad, plane, cube, sphere and cylinder shapes of the
// engine, centred on the origin. Flat versions split vertices per face for
// the low-poly look.
#include <memory>

#include "platform/render/mesh.h"

namespace orv {

class PrimitiveMeshes {
 public:
  // 1x1 in the XY plane, facing -Z (seen by a camera looking along +Z).
  static std::shared_ptr<Mesh> Quad();
  // size x size in the XZ plane, facing up, `cells` squares a side.
  static std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 10);
  static std::shared_ptr<Mesh> Cube();
  static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16, bool flat = false);
  // Diameter 1, height 2 along Y.
  static std::shared_ptr<Mesh> Cylinder(int segments = 24, bool flat = false);
};

}  // namespace orv
