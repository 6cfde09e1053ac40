#include "driving/car_shadow.h"

#include <algorithm>
#include <cmath>

#include "driving/scene_car_shadow.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene_physics/collider.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

namespace {
constexpr int kAcross = 5, kAlong = 7;  // vertices of the blob's grid

std::shared_ptr<Mesh> BlobMesh() {
  static std::shared_ptr<Mesh> mesh = [] {
    std::vector<Vector3> v, n;
    std::vector<Color> c;
    std::vector<uint32_t> tri;
    for (int j = 0; j < kAlong; ++j)
      for (int i = 0; i < kAcross; ++i) {
        const float x = static_cast<float>(i) / (kAcross - 1) - 0.5f;
        const float z = static_cast<float>(j) / (kAlong - 1) - 0.5f;
        v.push_back({x, 0, z});
        n.push_back(Vector3::up());
        // Dark in the middle, gone at the rim.
        const float r = std::max(std::fabs(x), std::fabs(z)) * 2;
        c.push_back({1, 1, 1, std::clamp(1.2f - r * r * 1.2f, 0.0f, 1.0f)});
      }
    for (int j = 0; j + 1 < kAlong; ++j)
      for (int i = 0; i + 1 < kAcross; ++i) {
        const auto a = static_cast<uint32_t>(j * kAcross + i);
        const uint32_t b = a + 1, d = a + kAcross, e = d + 1;
        tri.insert(tri.end(), {a, d, b, b, d, e});
      }
    auto m = Mesh::Create();
    m->name = "Blob shadow";
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetColors(std::move(c));
    m->SetTriangles(std::move(tri));
    return m;
  }();
  return mesh;
}

std::shared_ptr<Material> BlobMaterial() {
  static std::shared_ptr<Material> m = [] {
    auto mat = Material::Create("Unlit/Transparent");
    mat->SetColor({0, 0, 0, 0.62f});
    mat->doubleSided = true;
    return mat;
  }();
  return m;
}
}  // namespace

MeshRenderer* CarShadow::AddBlob(GameObject* car, float width, float length) {
  GameObject* blob = GameObject::Create("Shadow", car);
  blob->transform().SetLocalScale({width, 1, length});
  auto* r = blob->AddComponent<MeshRenderer>();
  r->mesh = BlobMesh();
  r->SetMaterial(BlobMaterial());
  return r;
}

CarShadow* CarShadow::Dress(GameObject* car, float width, float length) {
  if (!car || car->GetComponent<CarShadow>()) return nullptr;
  auto* shadow = car->AddComponent<CarShadow>();
  shadow->meshFilters.emplace_back(AddBlob(car, width, length));
  return shadow;
}

void CarShadow::Start() {
  for (const Ref<MeshRenderer>& m : meshFilters) {
    CarShadowItem item;
    item.meshFilter = m;
    item.targetLayerMask = targetLayerMask;
    item.maxDistance = maxDistance;
    item.offsety = offsety;
    item.maxOffsety = maxOffsety;
    item.testDebug = testDebug;
    item.Start();
    carShadowItems.push_back(std::move(item));
  }
}

// After the car has moved this frame, so the shadow sits where it is drawn.
void CarShadow::LateUpdate() {
  SceneCarShadow* scene = SceneCarShadow::Instance.get();
  const BodyId own = OwnBody();
  for (CarShadowItem& item : carShadowItems) {
    if (scene) item.offsety = scene->offsety;
    item.ignore = own;
    item.Update();
  }
}

BodyId CarShadow::OwnBody() const {
  if (const Rigidbody* rb = GetComponentInParent<Rigidbody>()) return rb->body();
  if (const Collider* c = GetComponent<Collider>()) return c->body();
  return kNoBody;
}

void CarShadow::OnDestroy() {
  for (CarShadowItem& item : carShadowItems) item.Destroy();
  carShadowItems.clear();
}

}  // namespace orv
