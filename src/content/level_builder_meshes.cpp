#include "content/level_builder_meshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "driving/car_shadow.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene_render/mesh_renderer.h"
#include "vehicle/car_controller.h"

namespace orv {

namespace {

constexpr Color kConeOrange{0.98f, 0.42f, 0.08f, 1};
constexpr Color kWhite{0.95f, 0.95f, 0.93f, 1};
constexpr Color kBarrierRed{0.85f, 0.14f, 0.12f, 1};
constexpr Color kDarkGrey{0.16f, 0.17f, 0.19f, 1};
constexpr Color kConcrete{0.62f, 0.62f, 0.60f, 1};
constexpr Color kConcreteTop{0.50f, 0.50f, 0.49f, 1};
constexpr Color kGlass{0.10f, 0.14f, 0.20f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr Color kRim{0.75f, 0.77f, 0.80f, 1};
constexpr Color kHeadlight{1.0f, 0.96f, 0.78f, 1};
constexpr Color kTaillight{0.80f, 0.06f, 0.06f, 1};

std::shared_ptr<Mesh> SharedCube() {
  static std::shared_ptr<Mesh> cube = PrimitiveMeshes::Cube();
  return cube;
}

std::shared_ptr<Mesh> SharedWheel() {
  static std::shared_ptr<Mesh> wheel = PrimitiveMeshes::Cylinder(12, true);
  return wheel;
}

std::vector<Vector2> Ring(float radius, int corners) {
  std::vector<Vector2> ring;
  for (int i = 0; i < corners; ++i) {
    float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(corners);
    ring.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return ring;
}

std::vector<Vector2> Rect(float halfX, float z0, float z1) {
  return {{-halfX, z0}, {halfX, z0}, {halfX, z1}, {-halfX, z1}};
}

std::shared_ptr<Mesh> ConeMesh() {
  static std::shared_ptr<Mesh> m =
      LevelMeshes::Frustum(Ring(0.23f, 10), Ring(0.035f, 10), 0, 0.72f);
  return m;
}

std::shared_ptr<Mesh> ConeBandMesh() {
  static std::shared_ptr<Mesh> m =
      LevelMeshes::Frustum(Ring(0.17f, 10), Ring(0.125f, 10), 0.30f, 0.45f);
  return m;
}

// The cabin of both car looks: a glass block narrowing to the roof.
std::shared_ptr<Mesh> CabinMesh() {
  static std::shared_ptr<Mesh> m =
      LevelMeshes::Frustum(Rect(0.78f, -1.35f, 0.75f), Rect(0.64f, -1.0f, 0.05f), 0, 0.5f);
  return m;
}

// Body, cabin, roof and lights around the object's origin on the ground.
void CarShell(GameObject* car, Color body, float lift) {
  auto paint = LevelMeshes::Paint(body, 0.55f);
  LevelMeshes::Part(car, "Body", SharedCube(), paint, {0, lift + 0.33f, 0}, {1.72f, 0.5f, 4.0f});
  LevelMeshes::Part(car, "Bumper", SharedCube(), LevelMeshes::Paint(kDarkGrey),
                    {0, lift + 0.14f, 0}, {1.66f, 0.16f, 4.08f});
  LevelMeshes::Part(car, "Cabin", CabinMesh(), LevelMeshes::Paint(kGlass, 0.8f),
                    {0, lift + 0.58f, 0});
  LevelMeshes::Part(car, "Roof", SharedCube(), paint, {0, lift + 1.09f, -0.47f},
                    {1.3f, 0.04f, 1.08f});
  for (float x : {-0.6f, 0.6f}) {
    LevelMeshes::Part(car, "Headlight", SharedCube(), LevelMeshes::Paint(kHeadlight, 0.9f),
                      {x, lift + 0.45f, 2.0f}, {0.34f, 0.12f, 0.04f});
    LevelMeshes::Part(car, "Taillight", SharedCube(), LevelMeshes::Paint(kTaillight, 0.9f),
                      {x, lift + 0.47f, -2.0f}, {0.34f, 0.1f, 0.04f});
  }
}

GameObject* Wheel(GameObject* parent, Vector3 at) {
  GameObject* w = LevelMeshes::Part(parent, "Wheel", SharedWheel(), LevelMeshes::Paint(kTyre, 0.1f),
                                    at, {0.6f, 0.11f, 0.6f}, Quaternion::Euler(0, 0, 90));
  LevelMeshes::Part(w, "Rim", SharedWheel(), LevelMeshes::Paint(kRim, 0.7f), {},
                    {0.62f, 1.05f, 0.62f});
  return w;
}

}  // namespace

std::shared_ptr<Material> LevelMeshes::Paint(Color c, float gloss) {
  static std::map<std::tuple<float, float, float, float, float>, std::shared_ptr<Material>> cache;
  auto& m = cache[{c.r, c.g, c.b, c.a, gloss}];
  if (!m) {
    m = Material::Create("Standard");
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
  }
  return m;
}

std::shared_ptr<Mesh> LevelMeshes::Frustum(const std::vector<Vector2>& bottom,
                                           const std::vector<Vector2>& top, float y0, float y1) {
  std::vector<Vector3> v, n;
  std::vector<uint32_t> tri;
  Vector3 centre{0, (y0 + y1) * 0.5f, 0};
  for (const Vector2& p : bottom)
    centre += Vector3{p.x, 0, p.y} / static_cast<float>(bottom.size());
  // One flat polygon, fanned from its first corner and wound to face outwards.
  auto face = [&](std::vector<Vector3> poly) {
    Vector3 mid;
    for (const Vector3& p : poly) mid += p / static_cast<float>(poly.size());
    Vector3 normal = Vector3::Cross(poly[1] - poly[0], poly[2] - poly[0]);
    if (Vector3::Dot(normal, mid - centre) < 0) {
      std::reverse(poly.begin(), poly.end());
      normal = -normal;
    }
    normal = normal.normalized();
    const auto first = static_cast<uint32_t>(v.size());
    for (const Vector3& p : poly) {
      v.push_back(p);
      n.push_back(normal);
    }
    for (uint32_t i = 1; i + 1 < poly.size(); ++i)
      tri.insert(tri.end(), {first, first + i, first + i + 1});
  };
  const size_t k = bottom.size();
  std::vector<Vector3> lowCap, highCap;
  for (size_t i = 0; i < k; ++i) {
    const Vector2 a = bottom[i], b = bottom[(i + 1) % k], c = top[(i + 1) % k], d = top[i];
    face({{a.x, y0, a.y}, {b.x, y0, b.y}, {c.x, y1, c.y}, {d.x, y1, d.y}});
    lowCap.push_back({a.x, y0, a.y});
    highCap.push_back({d.x, y1, d.y});
  }
  face(lowCap);
  face(highCap);
  auto mesh = Mesh::Create();
  mesh->name = "Frustum";
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetTriangles(std::move(tri));
  mesh->RecalculateBounds();
  return mesh;
}

GameObject* LevelMeshes::Part(GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material, Vector3 at, Vector3 scale,
                              Quaternion rotation) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalRotation(rotation);
  go->transform().SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetMaterial(std::move(material));
  return go;
}

GameObject* LevelMeshes::Box(GameObject* parent, const char* name, Color color, Vector3 center,
                             Vector3 size) {
  return Part(parent, name, SharedCube(), Paint(color), center, size);
}

void LevelMeshes::DressCone(GameObject* cone) {
  Box(cone, "Base", Color(0.80f, 0.34f, 0.06f, 1), {0, 0.025f, 0}, {0.52f, 0.05f, 0.52f});
  Part(cone, "Cone", ConeMesh(), Paint(kConeOrange, 0.4f), {0, 0.05f, 0});
  Part(cone, "Band", ConeBandMesh(), Paint(kWhite, 0.5f), {0, 0.05f, 0}, {1.06f, 1, 1.06f});
}

void LevelMeshes::DressBarrier(GameObject* barrier, float length) {
  const int stripes = std::max(2, static_cast<int>(std::lround(length / 0.5f)));
  const float w = length / static_cast<float>(stripes);
  for (int i = 0; i < stripes; ++i) {
    float x = -length * 0.5f + w * (static_cast<float>(i) + 0.5f);
    Box(barrier, "Stripe", i % 2 ? kWhite : kBarrierRed, {x, 0.78f, 0}, {w, 0.32f, 0.12f});
  }
  for (float side : {-1.0f, 1.0f}) {
    float x = side * (length * 0.5f - 0.2f);
    Box(barrier, "Post", kDarkGrey, {x, 0.42f, 0}, {0.1f, 0.84f, 0.1f});
    Box(barrier, "Foot", kDarkGrey, {x, 0.04f, 0}, {0.16f, 0.08f, 0.6f});
  }
}

void LevelMeshes::DressWall(GameObject* wall, float length, float height, float thickness) {
  Box(wall, "Concrete", kConcrete, {0, height * 0.5f, 0}, {length, height, thickness});
  Box(wall, "Cap", kConcreteTop, {0, height + 0.03f, 0},
      {length + 0.04f, 0.06f, thickness + 0.06f});
  const int bands = std::max(1, static_cast<int>(length / 2.5f));
  for (int i = 0; i < bands; ++i) {
    float x = -length * 0.5f + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
    Box(wall, "Mark", i % 2 ? kWhite : kConeOrange, {x, height * 0.55f, 0},
        {0.5f, 0.18f, thickness + 0.02f});
  }
}

void LevelMeshes::DressParkedCar(GameObject* car, Color body) {
  CarShell(car, body, 0.22f);
  CarShadow::Dress(car, 2.2f, 4.6f);
  for (float x : {-0.74f, 0.74f})
    for (float z : {-1.25f, 1.25f}) Wheel(car, {x, 0.3f, z});
}

void LevelMeshes::DressPlayerCar(GameObject* car, Color body) {
  GameObject* look = GameObject::Create("Look", car);
  CarShell(look, body, 0.22f);
  if (auto* controller = car->GetComponent<CarController>()) {
    for (int i = 0; i < 4; ++i)
      if (GameObject* point = controller->wheelPoint(i)) Wheel(point, {});
  }
}

void LevelMeshes::Stripe(GameObject* parent, Vector2 from, Vector2 to, float width, Color color) {
  Vector2 d = to - from;
  float length = d.magnitude();
  if (length < 1e-4f) return;
  GameObject* s =
      Box(parent, "Line", color, {(from.x + to.x) * 0.5f, 0.01f, (from.y + to.y) * 0.5f},
          {width, 0.012f, length + width});
  s->transform().SetLocalRotation(Quaternion::Euler(0, std::atan2(d.x, d.y) * Mathf::Rad2Deg, 0));
}

Color LevelMeshes::CarColor(int index) {
  static const Color colors[] = {
      {0.84f, 0.20f, 0.18f, 1}, {0.18f, 0.40f, 0.78f, 1}, {0.92f, 0.92f, 0.90f, 1},
      {0.20f, 0.22f, 0.25f, 1}, {0.95f, 0.72f, 0.18f, 1}, {0.22f, 0.58f, 0.36f, 1},
      {0.55f, 0.57f, 0.60f, 1}, {0.45f, 0.16f, 0.22f, 1},
  };
  const int n = static_cast<int>(sizeof(colors) / sizeof(colors[0]));
  return colors[((index % n) + n) % n];
}

}  // namespace orv
