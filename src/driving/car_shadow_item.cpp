#include "driving/car_shadow_item.h"

#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene_physics/physics.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

namespace {
constexpr float kMarkerScale = 0.15f;

std::shared_ptr<Mesh> CopyOf(const Mesh& m) {
  auto copy = Mesh::Create();
  copy->name = m.name + " (draped)";
  copy->SetVertices(m.vertices());
  copy->SetNormals(m.normals());
  copy->SetUVs(m.uv());
  copy->SetColors(m.colors());
  copy->SetSubMeshCount(m.subMeshCount());
  for (int s = 0; s < m.subMeshCount(); ++s) copy->SetTriangles(m.GetTriangles(s), s);
  return copy;
}
}  // namespace

void CarShadowItem::Start() {
  MeshRenderer* r = meshFilter.get();
  if (!r || !r->mesh) return;
  mesh_ = CopyOf(*r->mesh);
  r->mesh = mesh_;
  const auto& rest = mesh_->vertices();
  vertex.resize(rest.size());
  GameObject* holder = r->gameObject();
  static const std::shared_ptr<Mesh> cube = PrimitiveMeshes::Cube();
  static const std::shared_ptr<Material> marker = [] {
    auto m = Material::Create("Unlit/Color");
    m->SetColor({1, 0, 1, 1});
    return m;
  }();
  for (size_t i = 0; i < rest.size(); ++i) {
    GameObject* t = GameObject::Create("Target [ " + std::to_string(i) + " ]", holder);
    if (testDebug) {
      auto* mr = t->AddComponent<MeshRenderer>();
      mr->mesh = cube;
      mr->SetMaterial(marker);
    }
    t->transform().SetPosition(holder->transform().TransformPoint(rest[i]));
    t->transform().SetLocalScale({kMarkerScale, kMarkerScale, kMarkerScale});
    targets.emplace_back(t);
    defaultVertexPosition.push_back(t->transform().localPosition());
  }
}

void CarShadowItem::Update() {
  if (!mesh_) return;
  for (size_t i = 0; i < targets.size(); ++i) {
    GameObject* t = targets[i].get();
    if (!t) continue;
    t->transform().SetLocalPosition(defaultVertexPosition[i]);
    const Vector3 at = t->transform().position();
    RayHit hit;
    if (Physics::Raycast(at + Vector3{0, 1, 0}, Vector3::down(), maxDistance, targetLayerMask,
                         ignore, hit)) {
      newOffsetY = hit.point.y + offsety;
      t->transform().SetPosition({at.x, newOffsetY, at.z});
    }
    vertex[i] = t->transform().localPosition();
  }
  mesh_->CopyVertices(vertex);
}

void CarShadowItem::Destroy() {
  for (Ref<GameObject>& t : targets)
    if (GameObject* g = t.get()) orv::Destroy(g);
  targets.clear();
  if (MeshRenderer* r = meshFilter.get(); r && r->mesh == mesh_) r->mesh = nullptr;
  mesh_.reset();
}

}  // namespace orv
