#include "content/level_builder.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/level_builder_meshes.h"
#include "core/const.h"
#include "modes/car_position.h"
#include "modes/trigger_back.h"
#include "modes/trigger_front.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/templates.h"
#include "platform/render/material.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene_physics/box_collider.h"

namespace orv {

namespace {

using nlohmann::json;

constexpr Color kAsphalt{0.27f, 0.28f, 0.30f, 1};
constexpr Color kGrass{0.36f, 0.55f, 0.32f, 1};
constexpr Color kKerb{0.70f, 0.70f, 0.68f, 1};
constexpr Color kBayLine{0.93f, 0.93f, 0.90f, 1};
constexpr Color kSpotPaint{1.0f, 0.80f, 0.10f, 1};
constexpr Color kSpotFill{0.25f, 0.85f, 0.45f, 0.35f};

// ---- parsing ---------------------------------------------------------------------

struct Reader {
  std::string error;

  bool Fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }
  bool Point(const json& j, const char* key, Vector2& out, const std::string& where) {
    if (!j.contains(key)) return Fail(where + ": \"" + key + "\" is missing");
    const json& p = j[key];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      return Fail(where + ": \"" + key + "\" must be [x, z]");
    out = {p[0].get<float>(), p[1].get<float>()};
    return true;
  }
  bool Number(const json& j, const char* key, float& out, const std::string& where) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) return Fail(where + ": \"" + key + "\" must be a number");
    out = j[key].get<float>();
    return true;
  }
  bool Pose(const json& j, const char* key, ParkingLevelFile::Pose& out) {
    if (!j.contains(key) || !j[key].is_object())
      return Fail(std::string("\"") + key + "\" is missing");
    return Point(j[key], "at", out.at, key) && Number(j[key], "yaw", out.yaw, key);
  }
  bool Obstacle(const json& o, const std::string& where,
                std::vector<ParkingLevelFile::Obstacle>& out) {
    if (!o.is_object() || !o.contains("type") || !o["type"].is_string())
      return Fail(where + ": needs a \"type\"");
    const std::string type = o["type"].get<std::string>();
    if (type == "cones") {
      Vector2 from, to;
      if (!Point(o, "from", from, where) || !Point(o, "to", to, where)) return false;
      const int count = o.value("count", 2);
      if (count < 2) return Fail(where + ": a row needs at least 2 cones");
      for (int i = 0; i < count; ++i) {
        ParkingLevelFile::Obstacle cone;
        cone.type = "cone";
        cone.at = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(count - 1));
        out.push_back(cone);
      }
      return true;
    }
    if (type != "cone" && type != "barrier" && type != "wall" && type != "car")
      return Fail(where + ": unknown type \"" + type + "\"");
    ParkingLevelFile::Obstacle ob;
    ob.type = type;
    if (type == "wall") ob.length = 10;
    if (!Point(o, "at", ob.at, where) || !Number(o, "yaw", ob.yaw, where) ||
        !Number(o, "length", ob.length, where) || !Number(o, "height", ob.height, where) ||
        !Number(o, "thickness", ob.thickness, where))
      return false;
    ob.color = o.value("color", 0);
    out.push_back(ob);
    return true;
  }
};

// ---- building --------------------------------------------------------------------

Vector3 Ground(Vector2 p, float y = 0) { return {p.x, y, p.y}; }

GameObject* Placed(GameObject* parent, const char* name, Vector2 at, float yaw) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(Ground(at));
  go->transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
  return go;
}

// A static collider box of `size` standing on the ground.
void Solid(GameObject* go, Vector3 size) {
  go->tag = std::string(Const::OBSTACLE_TAG);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->center = {0, size.y * 0.5f, 0};
}

void Outline(GameObject* parent, float width, float length, float line, Color color) {
  const float x = width * 0.5f, z = length * 0.5f;
  LevelMeshes::Stripe(parent, {-x, -z}, {-x, z}, line, color);
  LevelMeshes::Stripe(parent, {x, -z}, {x, z}, line, color);
  LevelMeshes::Stripe(parent, {-x, z}, {x, z}, line, color);
  LevelMeshes::Stripe(parent, {-x, -z}, {x, -z}, line, color);
}

void Zone(GameObject* spot, const char* name, float z, bool front) {
  GameObject* zone = GameObject::Create(name, spot);
  zone->transform().SetLocalPosition({0, 0, z});
  auto* box = zone->AddComponent<BoxCollider>();
  box->size = {LevelBuilder::kZoneWidth, 1.4f, LevelBuilder::kZoneDepth};
  box->center = {0, 0.8f, 0};
  box->SetTrigger(true);
  if (front)
    zone->AddComponent<TriggerFront>();
  else
    zone->AddComponent<TriggerBack>();
}

void BuildSpot(GameObject* level, const ParkingLevelFile::Pose& pose) {
  GameObject* spot = Placed(level, "Spot", pose.at, pose.yaw);
  auto fill = Material::Create("Standard");
  fill->SetColor(kSpotFill);
  fill->SetRenderQueue(RenderQueue::Transparent);
  LevelMeshes::Part(spot, "Fill", PrimitiveMeshes::Cube(), fill, {0, 0.008f, 0},
                    {LevelBuilder::kSpotWidth, 0.01f, LevelBuilder::kSpotLength});
  Outline(spot, LevelBuilder::kSpotWidth, LevelBuilder::kSpotLength, LevelBuilder::kSpotLine,
          kSpotPaint);
  Zone(spot, "Front", LevelBuilder::kZoneOffset, true);
  Zone(spot, "Back", -LevelBuilder::kZoneOffset, false);
}

void BuildObstacle(GameObject* parent, const ParkingLevelFile::Obstacle& o) {
  if (o.type == "cone") {
    GameObject* cone = Placed(parent, "Cone", o.at, o.yaw);
    Solid(cone, {0.46f, 0.78f, 0.46f});
    LevelMeshes::DressCone(cone);
  } else if (o.type == "barrier") {
    GameObject* barrier = Placed(parent, "Barrier", o.at, o.yaw);
    Solid(barrier, {o.length, 0.95f, 0.3f});
    LevelMeshes::DressBarrier(barrier, o.length);
  } else if (o.type == "wall") {
    GameObject* wall = Placed(parent, "Wall", o.at, o.yaw);
    Solid(wall, {o.length, o.height, o.thickness});
    LevelMeshes::DressWall(wall, o.length, o.height, o.thickness);
  } else if (o.type == "car") {
    GameObject* car = Placed(parent, "ParkedCar", o.at, o.yaw);
    Solid(car, {1.78f, 1.4f, 4.1f});
    LevelMeshes::DressParkedCar(car, LevelMeshes::CarColor(o.color));
  }
}

}  // namespace

std::optional<ParkingLevelFile> LevelBuilder::Parse(const std::string& text, std::string* error) {
  json j = json::parse(text, nullptr, false);
  Reader r;
  ParkingLevelFile level;
  auto done = [&]() -> std::optional<ParkingLevelFile> {
    if (r.error.empty()) return level;
    if (error) *error = r.error;
    return std::nullopt;
  };
  if (j.is_discarded() || !j.is_object()) {
    r.Fail("not a JSON object");
    return done();
  }
  level.name = j.value("name", "");
  if (j.contains("ground")) {
    r.Point(j["ground"], "center", level.groundCenter, "ground");
    r.Point(j["ground"], "size", level.groundSize, "ground");
  }
  r.Pose(j, "start", level.start);
  r.Pose(j, "spot", level.spot);
  int i = 0;
  for (const json& o : j.value("obstacles", json::array()))
    r.Obstacle(o, "obstacle " + std::to_string(++i), level.obstacles);
  for (const json& b : j.value("bays", json::array())) {
    ParkingLevelFile::Pose p;
    if (r.Point(b, "at", p.at, "bay") && r.Number(b, "yaw", p.yaw, "bay")) level.bays.push_back(p);
  }
  for (const json& l : j.value("lines", json::array())) {
    Vector2 a, b;
    if (r.Point(l, "from", a, "line") && r.Point(l, "to", b, "line")) level.lines.push_back({a, b});
  }
  for (const json& leg : j.value("route", json::array())) {
    ParkingLevelFile::RouteLeg out;
    out.reverse = leg.value("reverse", false);
    r.Number(leg, "reach", out.reach, "route");
    for (const json& p : leg.value("points", json::array()))
      if (p.is_array() && p.size() == 2)
        out.points.push_back({p[0].get<float>(), p[1].get<float>()});
    level.route.push_back(std::move(out));
  }
  return done();
}

std::optional<ParkingLevelFile> LevelBuilder::LoadFile(const std::string& path,
                                                       std::string* error) {
  return Files::LoadParsed(path, &Parse, error);
}

std::string LevelBuilder::FileOf(const std::string& templateName) {
  return Application::AssetPath("assets/data/levels/" + templateName + ".json");
}

GameObject* LevelBuilder::Build(const ParkingLevelFile& level, GameObject* parent) {
  GameObject* root = GameObject::Create("Level", parent);

  BuildGround(root, level.groundCenter, level.groundSize);

  GameObject* start = Placed(root, "Start", level.start.at, level.start.yaw);
  start->AddComponent<CarPosition>();

  GameObject* paint = GameObject::Create("Markings", root);
  for (const auto& bay : level.bays) {
    GameObject* b = Placed(paint, "Bay", bay.at, bay.yaw);
    Outline(b, kSpotWidth, kSpotLength, 0.12f, kBayLine);
  }
  for (const auto& [from, to] : level.lines) LevelMeshes::Stripe(paint, from, to, 0.14f, kBayLine);

  BuildSpot(root, level.spot);

  GameObject* obstacles = GameObject::Create("Obstacles", root);
  BuildObstacles(obstacles, level.obstacles);
  return root;
}

GameObject* LevelBuilder::BuildGround(GameObject* root, Vector2 c, Vector2 s) {
  GameObject* ground = GameObject::Create("Ground", root);
  ground->tag = "Ground";
  auto* floor = ground->AddComponent<BoxCollider>();
  floor->size = {400, 1, 400};
  floor->center = {0, -0.5f, 0};
  LevelMeshes::Box(ground, "Grass", kGrass, {0, -0.07f, 0}, {400, 0.1f, 400});
  LevelMeshes::Box(ground, "Kerb", kKerb, Ground(c, -0.05f), {s.x + 0.6f, 0.08f, s.y + 0.6f});
  LevelMeshes::Box(ground, "Asphalt", kAsphalt, Ground(c, -0.04f), {s.x, 0.08f, s.y});
  return ground;
}

void LevelBuilder::BuildObstacles(GameObject* parent,
                                  const std::vector<ParkingLevelFile::Obstacle>& obstacles) {
  for (const auto& o : obstacles) BuildObstacle(parent, o);
}

bool LevelBuilder::ReadObstacles(const json& list, std::vector<ParkingLevelFile::Obstacle>& out,
                                 std::string* error) {
  if (!list.is_array()) {
    if (error) *error = "\"obstacles\" must be an array";
    return false;
  }
  Reader r;
  int i = 0;
  for (const json& o : list) r.Obstacle(o, "obstacle " + std::to_string(++i), out);
  if (!r.error.empty() && error) *error = r.error;
  return r.error.empty();
}

void LevelBuilder::RegisterTemplates(const LevelData& catalogue) {
  for (const Levels& entry : catalogue.levels) {
    const std::string name = entry.levelTemplate;
    Template::Register(name, [name](GameObject* parent) {
      std::string error;
      auto level = LoadFile(FileOf(name), &error);
      if (!level) {
        Debug::LogError("level " + name + ": " + error);
        return Build(ParkingLevelFile{}, parent);
      }
      return Build(*level, parent);
    });
  }
}

}  // namespace orv
