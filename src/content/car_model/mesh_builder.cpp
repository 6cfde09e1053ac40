#include "content/car_model/mesh_builder.h"

#include <cmath>

namespace orv::car_model {

MeshBuilder::MeshBuilder(int submeshes) : indices_(static_cast<size_t>(submeshes)) {}

void MeshBuilder::Tri(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 inside, Vector2 ua,
                      Vector2 ub, Vector2 uc) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  if (n.sqrMagnitude() < 1e-14f) return;  // degenerate
  n = n.normalized();
  const Vector3 centre = (a + b + c) / 3.0f;
  if (Vector3::Dot(n, centre - inside) < 0) {
    std::swap(b, c);
    std::swap(ub, uc);
    n = -n;
  }
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (auto [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
    vertices_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(uv);
  }
  auto& list = indices_.at(static_cast<size_t>(sub));
  list.insert(list.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside,
                       Vector2 ua, Vector2 ub, Vector2 uc, Vector2 ud) {
  Tri(sub, a, b, c, inside, ua, ub, uc);
  Tri(sub, a, c, d, inside, ua, uc, ud);
}

void MeshBuilder::Box(int sub, Vector3 center, Vector3 size, Quaternion rotation) {
  const Vector3 h = size * 0.5f;
  auto p = [&](float x, float y, float z) {
    return center + rotation * Vector3{x * h.x, y * h.y, z * h.z};
  };
  const int faces[6][4][3] = {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
                              {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}},
                              {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
                              {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
                              {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
                              {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}};
  for (const auto& f : faces)
    Quad(sub, p(f[0][0], f[0][1], f[0][2]), p(f[1][0], f[1][1], f[1][2]),
         p(f[2][0], f[2][1], f[2][2]), p(f[3][0], f[3][1], f[3][2]), center, {0, 0}, {1, 0}, {1, 1},
         {0, 1});
}

void MeshBuilder::Cylinder(int sub, Vector3 center, Vector3 axis, float radius, float length,
                           int segments, bool caps) {
  axis = axis.normalized();
  const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
  const Vector3 u = Vector3::Cross(axis, helper).normalized();
  const Vector3 v = Vector3::Cross(axis, u);
  const Vector3 e0 = center - axis * (length * 0.5f), e1 = center + axis * (length * 0.5f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = Mathf::PI * 2 * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = Mathf::PI * 2 * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 r0 = (u * std::cos(a0) + v * std::sin(a0)) * radius;
    const Vector3 r1 = (u * std::cos(a1) + v * std::sin(a1)) * radius;
    Quad(sub, e0 + r0, e0 + r1, e1 + r1, e1 + r0, center);
    if (caps) {
      Tri(sub, e0, e0 + r0, e0 + r1, center);
      Tri(sub, e1, e1 + r0, e1 + r1, center);
    }
  }
}

void MeshBuilder::Ring(int sub, float r0, float x0, float r1, float x1, int segments,
                       Vector2 facing, float angleOffsetDeg) {
  for (int i = 0; i < segments; ++i) {
    const float step = 360.0f / static_cast<float>(segments);
    const float a0 = (angleOffsetDeg + step * static_cast<float>(i)) * Mathf::Deg2Rad;
    const float a1 = (angleOffsetDeg + step * static_cast<float>(i + 1)) * Mathf::Deg2Rad;
    auto at = [](float r, float x, float a) {
      return Vector3{x, r * std::cos(a), r * std::sin(a)};
    };
    const Vector3 a = at(r0, x0, a0), b = at(r0, x0, a1), c = at(r1, x1, a1), d = at(r1, x1, a0);
    const Vector3 mid = (a + b + c + d) * 0.25f;
    const Vector3 radial = Vector3{0, mid.y, mid.z}.normalized();
    const Vector3 want = radial * facing.x + Vector3{facing.y, 0, 0};
    Quad(sub, a, b, c, d, mid - want);
  }
}

std::shared_ptr<Mesh> MeshBuilder::Build(const char* name) const {
  auto mesh = Mesh::Create();
  mesh->name = name;
  mesh->SetVertices(vertices_);
  mesh->SetNormals(normals_);
  mesh->SetUVs(uvs_);
  mesh->SetSubMeshCount(static_cast<int>(indices_.size()));
  for (size_t i = 0; i < indices_.size(); ++i) mesh->SetTriangles(indices_[i], static_cast<int>(i));
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace orv::car_model
