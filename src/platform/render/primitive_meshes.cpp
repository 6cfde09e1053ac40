#include "platform/render/primitive_meshes.h"

#include <cmath>
#include <vector>

namespace orv {

namespace {

struct Builder {
  std::vector<Vector3> v;
  std::vector<Vector3> n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> tri;

  uint32_t Vertex(Vector3 p, Vector3 normal, Vector2 t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // A quad spanning c +- u +- v, wound so that it faces `normal`.
  void Face(Vector3 c, Vector3 normal, Vector3 u, Vector3 w) {
    if (Vector3::Dot(Vector3::Cross(w, u), normal) < 0) std::swap(u, w);
    uint32_t a = Vertex(c - u - w, normal, {0, 0});
    uint32_t b = Vertex(c - u + w, normal, {0, 1});
    uint32_t d = Vertex(c + u + w, normal, {1, 1});
    uint32_t e = Vertex(c + u - w, normal, {1, 0});
    tri.insert(tri.end(), {a, b, d, a, d, e});
  }
  // Makes every triangle face away from the origin (convex shapes about it).
  void WindOutwards() {
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
      Vector3 a = v[tri[i]], b = v[tri[i + 1]], c = v[tri[i + 2]];
      Vector3 face = Vector3::Cross(b - a, c - a);
      if (Vector3::Dot(face, (a + b + c) / 3.0f) < 0) std::swap(tri[i + 1], tri[i + 2]);
    }
  }
  // Gives each triangle its own three vertices so normals are per face.
  void Flatten() {
    Builder f;
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
      for (int k = 0; k < 3; ++k) {
        uint32_t s = tri[i + k];
        f.tri.push_back(f.Vertex(v[s], n[s], uv[s]));
      }
    }
    *this = std::move(f);
  }
  std::shared_ptr<Mesh> Make(const char* name, bool recalcNormals) {
    auto m = Mesh::Create();
    m->name = name;
    m->SetVertices(std::move(v));
    m->SetUVs(std::move(uv));
    m->SetTriangles(std::move(tri));
    if (recalcNormals) {
      m->RecalculateNormals();
    } else {
      m->SetNormals(std::move(n));
    }
    return m;
  }
};

}  // namespace

std::shared_ptr<Mesh> PrimitiveMeshes::Quad() {
  Builder b;
  b.Face({0, 0, 0}, Vector3::back(), {0.5f, 0, 0}, {0, 0.5f, 0});
  // Face() may swap axes; keep u along +x, v along +y for texture mapping.
  for (size_t i = 0; i < b.v.size(); ++i) b.uv[i] = {b.v[i].x + 0.5f, b.v[i].y + 0.5f};
  return b.Make("Quad", false);
}

std::shared_ptr<Mesh> PrimitiveMeshes::Plane(float size, int cells) {
  Builder b;
  cells = std::max(1, cells);
  float step = size / cells, half = size * 0.5f;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      b.Vertex({-half + x * step, 0, -half + z * step}, Vector3::up(),
               {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    }
  }
  auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      // Clockwise seen from above: +z is "up" on screen, +x right.
      b.tri.insert(b.tri.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                 at(x + 1, z + 1), at(x + 1, z)});
    }
  }
  return b.Make("Plane", false);
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cube() {
  Builder b;
  const float h = 0.5f;
  b.Face({0, h, 0}, Vector3::up(), {h, 0, 0}, {0, 0, h});
  b.Face({0, -h, 0}, Vector3::down(), {h, 0, 0}, {0, 0, h});
  b.Face({h, 0, 0}, Vector3::right(), {0, 0, h}, {0, h, 0});
  b.Face({-h, 0, 0}, Vector3::left(), {0, 0, h}, {0, h, 0});
  b.Face({0, 0, h}, Vector3::forward(), {h, 0, 0}, {0, h, 0});
  b.Face({0, 0, -h}, Vector3::back(), {h, 0, 0}, {0, h, 0});
  return b.Make("Cube", false);
}

std::shared_ptr<Mesh> PrimitiveMeshes::Sphere(int segments, int rings, bool flat) {
  Builder b;
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  for (int r = 0; r <= rings; ++r) {
    float phi = Mathf::PI * r / rings;
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * Mathf::PI * s / segments;
      Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.Vertex(n * 0.5f, n,
               {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      if (r > 0) b.tri.insert(b.tri.end(), {at(r, s), at(r, s + 1), at(r + 1, s)});
      if (r < rings - 1) b.tri.insert(b.tri.end(), {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
    }
  }
  b.WindOutwards();
  if (flat) b.Flatten();
  return b.Make("Sphere", flat);
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cylinder(int segments, bool flat) {
  Builder b;
  segments = std::max(3, segments);
  for (int s = 0; s < segments; ++s) {
    float t0 = 2 * Mathf::PI * s / segments, t1 = 2 * Mathf::PI * (s + 1) / segments;
    Vector3 p0{0.5f * std::cos(t0), 0, 0.5f * std::sin(t0)};
    Vector3 p1{0.5f * std::cos(t1), 0, 0.5f * std::sin(t1)};
    float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
    Vector3 n0 = p0.normalized(), n1 = p1.normalized();
    uint32_t a = b.Vertex(p0 + Vector3(0, -1, 0), n0, {u0, 0});
    uint32_t c = b.Vertex(p0 + Vector3(0, 1, 0), n0, {u0, 1});
    uint32_t d = b.Vertex(p1 + Vector3(0, 1, 0), n1, {u1, 1});
    uint32_t e = b.Vertex(p1 + Vector3(0, -1, 0), n1, {u1, 0});
    b.tri.insert(b.tri.end(), {a, c, d, a, d, e});
    for (float y : {1.0f, -1.0f}) {  // caps
      Vector3 up{0, y, 0};
      uint32_t m = b.Vertex(up, up, {0.5f, 0.5f});
      uint32_t q0 = b.Vertex(p0 + up, up, {0.5f + p0.x, 0.5f + p0.z});
      uint32_t q1 = b.Vertex(p1 + up, up, {0.5f + p1.x, 0.5f + p1.z});
      b.tri.insert(b.tri.end(), {m, q0, q1});
    }
  }
  b.WindOutwards();
  if (flat) b.Flatten();
  return b.Make("Cylinder", flat);
}

}  // namespace orv
