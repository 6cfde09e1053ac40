#include "content/maps/map_kit.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "content/level_builder_meshes.h"
#include "modes/mesh_combiner.h"
#include "modes/money_pos.h"
#include "platform/render/mesh.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

MapKit::MapKit(GameObject* root, float chunk) : root_(root), chunk_(chunk) {
  scenery_ = GameObject::Create("Scenery", root);
  colliders_ = GameObject::Create("Colliders", root);
}

std::shared_ptr<Mesh> MapKit::Cube() {
  static std::shared_ptr<Mesh> cube = PrimitiveMeshes::Cube();
  return cube;
}

namespace {
// The faces of the unit cube whose normals pass `keep`.
std::shared_ptr<Mesh> CubeFaces(const char* name, bool (*keep)(Vector3 normal)) {
  auto cube = PrimitiveMeshes::Cube();
  const auto& n = cube->normals();
  std::vector<uint32_t> kept;
  const auto& tris = cube->GetTriangles();
  for (size_t i = 0; i + 2 < tris.size(); i += 3)
    if (keep(n[tris[i]])) kept.insert(kept.end(), {tris[i], tris[i + 1], tris[i + 2]});
  auto m = Mesh::Create();
  m->name = name;
  m->SetVertices(cube->vertices());
  m->SetNormals(cube->normals());
  m->SetUVs(cube->uv());
  m->SetTriangles(std::move(kept));
  return m;
}
}  // namespace

std::shared_ptr<Mesh> MapKit::Sides() {
  static std::shared_ptr<Mesh> sides =
      CubeFaces("Sides", [](Vector3 n) { return std::fabs(n.y) < 0.5f; });
  return sides;
}

std::shared_ptr<Mesh> MapKit::Top() {
  static std::shared_ptr<Mesh> top = CubeFaces("Top", [](Vector3 n) { return n.y > 0.5f; });
  return top;
}

void MapKit::Band(Vector3 center, Vector3 size, Color color, float gloss) {
  Piece(Sides(), color, center, size, {}, gloss);
}

std::shared_ptr<Mesh> MapKit::Cylinder() {
  static std::shared_ptr<Mesh> c = PrimitiveMeshes::Cylinder(14, true);
  return c;
}

GameObject* MapKit::ChunkAt(Vector3 p) {
  const std::pair<int, int> key{static_cast<int>(std::floor(p.x / chunk_)),
                                static_cast<int>(std::floor(p.z / chunk_))};
  GameObject*& c = chunks_[key];
  if (!c)
    c = GameObject::Create("Chunk " + std::to_string(key.first) + "," + std::to_string(key.second),
                           scenery_);
  return c;
}

namespace {

// Scenery carries its colour in its vertices and shares one white material
// per shine, so a merged chunk draws in a draw call or two whatever its
// palette.
std::shared_ptr<Mesh> Coloured(const std::shared_ptr<Mesh>& mesh, Color color) {
  static std::map<std::tuple<const Mesh*, float, float, float, float>, std::shared_ptr<Mesh>> cache;
  auto& m = cache[{mesh.get(), color.r, color.g, color.b, color.a}];
  if (!m) {
    m = Mesh::Create();
    m->name = mesh->name;
    m->SetVertices(mesh->vertices());
    m->SetNormals(mesh->normals());
    m->SetUVs(mesh->uv());
    m->SetColors(std::vector<Color>(mesh->vertices().size(), color));
    m->SetSubMeshCount(mesh->subMeshCount());
    for (int s = 0; s < mesh->subMeshCount(); ++s) m->SetTriangles(mesh->GetTriangles(s), s);
  }
  return m;
}

// Shine in three steps: matte, satin, glossy.
float ShineStep(float gloss) { return gloss < 0.3f ? 0.1f : gloss < 0.65f ? 0.45f : 0.8f; }

}  // namespace

void MapKit::Piece(const std::shared_ptr<Mesh>& mesh, Color color, Vector3 at, Vector3 scale,
                   Quaternion rotation, float gloss) {
  last_ =
      LevelMeshes::Part(ChunkAt(at), "Piece", Coloured(mesh, color),
                        LevelMeshes::Paint({1, 1, 1, 1}, ShineStep(gloss)), at, scale, rotation);
}

void MapKit::Box(Vector3 center, Vector3 size, Color color, float yaw, float gloss) {
  Piece(Cube(), color, center, size, Quaternion::Euler(0, yaw, 0), gloss);
}

void MapKit::Stripe(Vector2 from, Vector2 to, float width, Color color, float y) {
  const Vector2 d = to - from;
  const float length = d.magnitude();
  if (length < 1e-3f) return;
  const float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
  Box({(from.x + to.x) * 0.5f, y + 0.02f, (from.y + to.y) * 0.5f}, {width, 0.02f, length}, color,
      yaw, 0.1f);
}

void MapKit::Dashes(Vector2 from, Vector2 to, float width, float dash, float gap, Color color,
                    float y) {
  const Vector2 d = to - from;
  const float length = d.magnitude();
  if (length < 1e-3f) return;
  const Vector2 dir = d / length;
  for (float s = 0; s + dash <= length; s += dash + gap)
    Stripe(from + dir * s, from + dir * (s + dash), width, color, y);
}

void MapKit::Slab(Vector2 center, Vector2 size, float top, float thickness, Color color,
                  float yaw) {
  // Wide level surfaces are cut along the chunk grid, so each chunk culls its
  // own piece of ground; they are drawn after what stands on them.
  const float x0 = center.x - size.x * 0.5f, x1 = center.x + size.x * 0.5f;
  const float z0 = center.y - size.y * 0.5f, z1 = center.y + size.y * 0.5f;
  if (yaw != 0 || (size.x <= chunk_ && size.y <= chunk_)) {
    Box({center.x, top - thickness * 0.5f, center.y}, {size.x, thickness, size.y}, color, yaw,
        0.05f);
    slabs_.push_back(LastPiece());
    return;
  }
  for (float x = x0; x < x1 - 1e-3f;) {
    const float xe = std::min(x1, (std::floor(x / chunk_ + 1e-4f) + 1) * chunk_);
    for (float z = z0; z < z1 - 1e-3f;) {
      const float ze = std::min(z1, (std::floor(z / chunk_ + 1e-4f) + 1) * chunk_);
      Box({(x + xe) * 0.5f, top - thickness * 0.5f, (z + ze) * 0.5f}, {xe - x, thickness, ze - z},
          color, 0, 0.05f);
      slabs_.push_back(LastPiece());
      z = ze;
    }
    x = xe;
  }
}

GameObject* MapKit::Solid(Vector3 center, Vector3 size, float yaw, const char* tag) {
  GameObject* go = GameObject::Create("Solid", colliders_);
  go->transform().SetPosition(center);
  go->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
  if (tag) go->tag = tag;
  go->AddComponent<BoxCollider>()->size = size;
  return go;
}

GameObject* MapKit::SolidTilted(Vector3 center, Vector3 size, float yaw, float pitch) {
  GameObject* go = GameObject::Create("Ramp", colliders_);
  go->transform().SetPosition(center);
  go->transform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
  go->tag = "Ground";
  go->AddComponent<BoxCollider>()->size = size;
  return go;
}

void MapKit::SolidBox(Vector3 center, Vector3 size, Color color, float yaw) {
  Box(center, size, color, yaw);
  Solid(center, size, yaw);
}

GameObject* MapKit::Marker(GameObject* parent, const char* name, Vector3 at, float yaw) {
  GameObject* go = GameObject::Create(name, parent ? parent : root_);
  go->transform().SetPosition(at);
  go->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
  return go;
}

void MapKit::Ground(Vector2 size, float grassTop, Color grass) {
  Solid({0, -0.5f, 0}, {size.x, 1, size.y}, 0, "Ground")->name = "Ground";
  Slab({0, 0}, size, grassTop, 0.1f, grass);
}

GameObject* MapKit::MoneySpots(const std::vector<Vector2>& spots, float y) {
  GameObject* parent = Marker(nullptr, "MoneyPos", {});
  for (const Vector2& s : spots) Marker(parent, "Spot", {s.x, y, s.y})->AddComponent<MoneyPos>();
  return parent;
}

void MapKit::Finish() {
  // Ground last: what stands on it hides most of it before it is shaded.
  for (GameObject* s : slabs_) s->SetAsLastSibling();
  for (auto& [key, chunk] : chunks_) chunk->AddComponent<MeshCombiner>();
}

}  // namespace orv
