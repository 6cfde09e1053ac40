#include "content/stunt_level_builder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/level_builder.h"
#include "content/level_builder_meshes.h"
#include "core/const.h"
#include "modes/stunt_cp.h"
#include "modes/stunt_fall_trigger.h"
#include "modes/stunt_finish.h"
#include "platform/core/files.h"
#include "platform/scene_physics/box_collider.h"

namespace orv {

namespace {

using nlohmann::json;

constexpr Color kDeck{0.30f, 0.31f, 0.34f, 1};
constexpr Color kEdgeRed{0.86f, 0.18f, 0.14f, 1};
constexpr Color kEdgeWhite{0.94f, 0.94f, 0.92f, 1};
constexpr Color kStilt{0.58f, 0.57f, 0.54f, 1};
constexpr Color kRail{0.92f, 0.70f, 0.12f, 1};
constexpr Color kWater{0.16f, 0.42f, 0.62f, 1};
constexpr Color kCheckpoint{0.16f, 0.74f, 0.36f, 1};
constexpr Color kFinishDark{0.10f, 0.10f, 0.12f, 1};
constexpr float kRailHeight = 0.55f, kRailThickness = 0.25f;

bool ReadVec3(const json& p, Vector3& out) {
  if (!p.is_array() || p.size() != 3) return false;
  for (const auto& v : p)
    if (!v.is_number()) return false;
  out = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  return true;
}

// The slab's pose: its local z runs from `from` to `to`, its origin is the
// middle of the top surface, and it leans by `bank` with the right edge up.
Quaternion SlabRotation(Vector3 dir, float bank) {
  const Quaternion look = Quaternion::LookRotation(dir.normalized());
  if (bank == 0) return look;
  Quaternion q = look * Quaternion::AngleAxis(bank, Vector3::forward());
  if (((q * Vector3::right()).y > 0) != (bank > 0))
    q = look * Quaternion::AngleAxis(-bank, Vector3::forward());
  return q;
}

void BuildPiece(GameObject* parent, const StuntLevelFile::Piece& p, int index) {
  const Vector3 dir = p.to - p.from;
  const float length = dir.magnitude();
  if (length < 0.1f) return;
  GameObject* slab = GameObject::Create("Road" + std::to_string(index + 1), parent);
  slab->tag = "Ground";
  slab->transform().SetPosition((p.from + p.to) * 0.5f);
  slab->transform().SetRotation(SlabRotation(dir, p.bank));
  const float t = StuntLevelBuilder::kSlabThickness, len = length + 0.3f;  // overlap the next
  auto* box = slab->AddComponent<BoxCollider>();
  box->size = {p.width, t, len};
  box->center = {0, -t * 0.5f, 0};
  LevelMeshes::Box(slab, "Deck", kDeck, {0, -t * 0.5f, 0}, {p.width, t, len});
  // Kerbs along both edges, in alternating bands every two metres.
  const int bands = std::max(1, static_cast<int>(std::lround(len / 2)));
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < bands; ++i) {
      const float band = len / static_cast<float>(bands);
      const float z = -len * 0.5f + band * (static_cast<float>(i) + 0.5f);
      LevelMeshes::Box(slab, "Kerb", i % 2 ? kEdgeWhite : kEdgeRed,
                       {side * (p.width * 0.5f - 0.2f), 0.01f, z}, {0.4f, 0.03f, band});
    }
  if (p.rails) {
    for (int side = -1; side <= 1; side += 2) {
      GameObject* rail = GameObject::Create(side < 0 ? "RailLeft" : "RailRight", slab);
      rail->tag = std::string(Const::OBSTACLE_TAG);
      rail->transform().SetLocalPosition({side * (p.width * 0.5f + kRailThickness * 0.5f), 0, 0});
      auto* r = rail->AddComponent<BoxCollider>();
      r->size = {kRailThickness, kRailHeight, len};
      r->center = {0, kRailHeight * 0.5f, 0};
      LevelMeshes::Box(rail, "Bar", kRail, {0, kRailHeight * 0.5f, 0},
                       {kRailThickness, kRailHeight, len});
    }
  }
  // Stilts down to the water, seen from the road; the car never meets them.
  const int stilts = std::max(1, static_cast<int>(length / 12));
  for (int i = 0; i < stilts; ++i) {
    const Vector3 at = p.from + dir * ((static_cast<float>(i) + 0.5f) / static_cast<float>(stilts));
    const float top = at.y - t, height = top - StuntLevelBuilder::kWaterLevel;
    if (height < 0.5f) continue;
    LevelMeshes::Box(parent, "Stilt", kStilt,
                     {at.x, StuntLevelBuilder::kWaterLevel + height * 0.5f, at.z},
                     {1.0f, height, 1.0f});
  }
}

GameObject* Arch(GameObject* parent, const char* name, Vector3 at, float yaw, float width,
                 Color color) {
  GameObject* arch = GameObject::Create(name, parent);
  arch->transform().SetPosition(at);
  arch->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
  const float half = width * 0.5f + 0.3f;
  LevelMeshes::Box(arch, "PostLeft", color, {-half, 1.6f, 0}, {0.3f, 3.2f, 0.3f});
  LevelMeshes::Box(arch, "PostRight", color, {half, 1.6f, 0}, {0.3f, 3.2f, 0.3f});
  LevelMeshes::Box(arch, "Banner", color, {0, 3.0f, 0}, {2 * half + 0.3f, 0.55f, 0.12f});
  LevelMeshes::Box(arch, "Stripe", kEdgeWhite, {0, 3.0f, 0}, {width * 0.5f, 0.18f, 0.14f});
  return arch;
}

void BuildCheckpoint(GameObject* parent, const StuntLevelFile::Checkpoint& c, int index) {
  GameObject* cp = Arch(parent, ("Checkpoint" + std::to_string(index + 1)).c_str(), c.at, c.yaw,
                        c.width, kCheckpoint);
  auto* volume = cp->AddComponent<BoxCollider>();
  volume->size = {c.width, 3.0f, 1.2f};
  volume->center = {0, 1.5f, 0};
  volume->SetTrigger(true);
  auto* marker = cp->AddComponent<StuntCp>();
  // Put back just above the road, facing on along it.
  GameObject* pose = GameObject::Create("CarPos", cp);
  pose->transform().SetLocalPosition({0, 0.15f, 0});
  marker->cpCarPos = pose;
}

void BuildFinish(GameObject* parent, const StuntLevelFile& level) {
  GameObject* finish = GameObject::Create("Finish", parent);
  finish->transform().SetPosition(level.finishAt);
  finish->transform().SetRotation(Quaternion::Euler(0, level.finishYaw, 0));
  const Vector2 size = level.finishSize;
  // A chequered square on the deck.
  constexpr int kCells = 8;
  const float cw = size.x / kCells, cl = size.y / kCells;
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j)
      LevelMeshes::Box(finish, "Tile", (i + j) % 2 ? kEdgeWhite : kFinishDark,
                       {-size.x * 0.5f + cw * (static_cast<float>(i) + 0.5f), 0.012f,
                        -size.y * 0.5f + cl * (static_cast<float>(j) + 0.5f)},
                       {cw, 0.02f, cl});
  Arch(finish, "Arch",
       level.finishAt - Quaternion::Euler(0, level.finishYaw, 0) * Vector3{0, 0, size.y * 0.5f},
       level.finishYaw, size.x, kEdgeRed);
  GameObject* zone = GameObject::Create("Zone", finish);
  auto* box = zone->AddComponent<BoxCollider>();
  box->size = {size.x, 2.5f, size.y};
  box->center = {0, 1.25f, 0};
  box->SetTrigger(true);
  zone->AddComponent<StuntFinish>();
}

}  // namespace

std::optional<StuntLevelFile> StuntLevelBuilder::Parse(const std::string& text,
                                                       std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<StuntLevelFile> {
    if (error) *error = why;
    return std::nullopt;
  };
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  StuntLevelFile level;
  level.name = j.value("name", "");
  if (!j.contains("pieces") || !j["pieces"].is_array() || j["pieces"].empty())
    return fail("\"pieces\" must be a list of at least one road piece");
  int i = 0;
  for (const json& p : j["pieces"]) {
    const std::string where = "piece " + std::to_string(++i);
    StuntLevelFile::Piece piece;
    if (!p.is_object() || !ReadVec3(p.value("from", json()), piece.from) ||
        !ReadVec3(p.value("to", json()), piece.to))
      return fail(where + ": \"from\" and \"to\" must be [x, y, z]");
    piece.width = p.value("width", 6.0f);
    piece.bank = p.value("bank", 0.0f);
    piece.rails = p.value("rails", false);
    if (piece.width < 2.5f) return fail(where + ": narrower than a car");
    level.pieces.push_back(piece);
  }
  i = 0;
  for (const json& c : j.value("checkpoints", json::array())) {
    StuntLevelFile::Checkpoint cp;
    if (!c.is_object() || !ReadVec3(c.value("at", json()), cp.at))
      return fail("checkpoint " + std::to_string(++i) + ": \"at\" must be [x, y, z]");
    cp.yaw = c.value("yaw", 0.0f);
    cp.width = c.value("width", 6.0f);
    level.checkpoints.push_back(cp);
  }
  if (!j.contains("finish") || !j["finish"].is_object() ||
      !ReadVec3(j["finish"].value("at", json()), level.finishAt))
    return fail("\"finish\" needs \"at\" as [x, y, z]");
  level.finishYaw = j["finish"].value("yaw", 0.0f);
  if (const json& s = j["finish"].value("size", json()); s.is_array() && s.size() == 2)
    level.finishSize = {s[0].get<float>(), s[1].get<float>()};
  for (const json& p : j.value("route", json::array()))
    if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number())
      level.route.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
  return level;
}

std::optional<StuntLevelFile> StuntLevelBuilder::LoadFile(const std::string& path,
                                                          std::string* error) {
  return Files::LoadParsed(path, &Parse, error);
}

GameObject* StuntLevelBuilder::Build(const StuntLevelFile& level, GameObject* parent) {
  GameObject* root = GameObject::Create("Level", parent);

  GameObject* water = GameObject::Create("Water", root);
  auto* floor = water->AddComponent<BoxCollider>();
  floor->size = {800, 1, 800};
  floor->center = {0, kWaterLevel - 0.5f, 0};
  LevelMeshes::Box(water, "Surface", kWater, {0, kWaterLevel - 0.05f, 0}, {800, 0.1f, 800});

  GameObject* fall = GameObject::Create("Fall", root);
  auto* volume = fall->AddComponent<BoxCollider>();
  volume->size = {800, kFallTop - kWaterLevel, 800};
  volume->center = {0, (kFallTop + kWaterLevel) * 0.5f, 0};
  volume->SetTrigger(true);
  fall->AddComponent<StuntFallTrigger>();

  GameObject* road = GameObject::Create("Course", root);
  for (size_t i = 0; i < level.pieces.size(); ++i)
    BuildPiece(road, level.pieces[i], static_cast<int>(i));
  GameObject* cps = GameObject::Create("Checkpoints", root);
  for (size_t i = 0; i < level.checkpoints.size(); ++i)
    BuildCheckpoint(cps, level.checkpoints[i], static_cast<int>(i));
  BuildFinish(root, level);
  return root;
}

void StuntLevelBuilder::RegisterTemplates(const LevelData& catalogue) {
  LevelBuilder::RegisterFileTemplates(catalogue, &LoadFile, &Build);
}

}  // namespace orv
