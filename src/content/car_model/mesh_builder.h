#pragma once
// Collects flat-shaded triangles into a mesh with one index list per
// material. Faces are turned to face away from a given inside point, so
// callers list corners in any order around the face.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace orv::car_model {

class MeshBuilder {
 public:
  explicit MeshBuilder(int submeshes = 1);

  void Tri(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 inside, Vector2 ua = {},
           Vector2 ub = {}, Vector2 uc = {});
  // Corners in order round the face.
  void Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside, Vector2 ua = {},
            Vector2 ub = {}, Vector2 uc = {}, Vector2 ud = {});
  void Box(int sub, Vector3 center, Vector3 size, Quaternion rotation = {});
  // A closed prism along `axis` through `center`; `segments` sides.
  void Cylinder(int sub, Vector3 center, Vector3 axis, float radius, float length, int segments,
                bool caps = true);
  // A ring of faces between two circles about the x axis (one lathe step from
  // radius r0 at x0 to r1 at x1); `facing` is the wanted normal as (radial, x).
  void Ring(int sub, float r0, float x0, float r1, float x1, int segments, Vector2 facing,
            float angleOffsetDeg = 0);

  bool empty() const { return vertices_.empty(); }
  std::shared_ptr<Mesh> Build(const char* name) const;

 private:
  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector2> uvs_;
  std::vector<std::vector<uint32_t>> indices_;
};

}  // namespace orv::car_model
