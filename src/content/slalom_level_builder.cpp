#include "content/slalom_level_builder.h"

#include <nlohmann/json.hpp>

#include "content/level_builder_meshes.h"
#include "core/const.h"
#include "modes/car_position.h"
#include "modes/slalom_manager.h"
#include "modes/slalom_trigger.h"
#include "platform/core/files.h"
#include "platform/scene_physics/box_collider.h"

namespace orv {

namespace {

using nlohmann::json;

constexpr Color kGateColors[] = {{0.86f, 0.16f, 0.14f, 1}, {0.14f, 0.38f, 0.86f, 1}};
constexpr Color kWhite{0.96f, 0.96f, 0.94f, 1};
constexpr Color kPostBase{0.18f, 0.18f, 0.20f, 1};
constexpr float kPostHeight = 2.7f;

bool ReadPoint(const json& p, Vector2& out) {
  if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return false;
  out = {p[0].get<float>(), p[1].get<float>()};
  return true;
}

// A post in bands of the gate's colour and white, tagged as an obstacle.
void Post(GameObject* gate, const char* name, float x, Color color) {
  GameObject* post = GameObject::Create(name, gate);
  post->transform().SetLocalPosition({x, 0, 0});
  post->tag = std::string(Const::OBSTACLE_TAG);
  auto* box = post->AddComponent<BoxCollider>();
  const float s = SlalomLevelBuilder::kPostSize;
  box->size = {s, kPostHeight, s};
  box->center = {0, kPostHeight * 0.5f, 0};
  LevelMeshes::Box(post, "Foot", kPostBase, {0, 0.06f, 0}, {s * 1.8f, 0.12f, s * 1.8f});
  constexpr int kBands = 6;
  for (int i = 0; i < kBands; ++i) {
    const float h = kPostHeight / kBands;
    LevelMeshes::Box(post, "Band", i % 2 ? kWhite : color,
                     {0, h * (static_cast<float>(i) + 0.5f), 0}, {s, h, s});
  }
}

GameObject* BuildGate(GameObject* parent, const SlalomLevelFile::Gate& g, int index) {
  GameObject* gate = GameObject::Create("Gate" + std::to_string(index + 1), parent);
  gate->transform().SetLocalPosition({g.at.x, 0, g.at.y});
  gate->transform().SetLocalRotation(Quaternion::Euler(0, g.yaw, 0));
  const Color color = kGateColors[index % 2];
  const float half = g.width * 0.5f, s = SlalomLevelBuilder::kPostSize;
  Post(gate, "PostLeft", -half - s * 0.5f, color);
  Post(gate, "PostRight", half + s * 0.5f, color);
  // The banner overhead and the line on the ground show where the gap is.
  LevelMeshes::Box(gate, "Banner", color, {0, kPostHeight - 0.3f, 0},
                   {g.width + 2 * s, 0.5f, 0.08f});
  LevelMeshes::Box(gate, "BannerStripe", kWhite, {0, kPostHeight - 0.3f, 0},
                   {g.width * 0.6f, 0.16f, 0.1f});
  LevelMeshes::Stripe(gate, {-half, 0}, {half, 0}, 0.3f, color);

  auto* trigger = gate->AddComponent<SlalomTrigger>();
  trigger->thisObj = gate;
  trigger->halfWidth = half;
  gate->SetActive(index == 0);
  return gate;
}

}  // namespace

std::optional<SlalomLevelFile> SlalomLevelBuilder::Parse(const std::string& text,
                                                         std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<SlalomLevelFile> {
    if (error) *error = why;
    return std::nullopt;
  };
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  SlalomLevelFile level;
  level.name = j.value("name", "");
  if (j.contains("ground")) {
    const json& g = j["ground"];
    if (!g.is_object() || !ReadPoint(g.value("center", json()), level.groundCenter) ||
        !ReadPoint(g.value("size", json()), level.groundSize))
      return fail("\"ground\" needs \"center\" and \"size\" as [x, z]");
  }
  if (!j.contains("start") || !j["start"].is_object() ||
      !ReadPoint(j["start"].value("at", json()), level.start.at))
    return fail("\"start\" needs \"at\" as [x, z]");
  level.start.yaw = j["start"].value("yaw", 0.0f);
  if (!j.contains("gates") || !j["gates"].is_array() || j["gates"].empty())
    return fail("\"gates\" must be a list of at least one gate");
  int i = 0;
  for (const json& g : j["gates"]) {
    ++i;
    SlalomLevelFile::Gate gate;
    if (!g.is_object() || !ReadPoint(g.value("at", json()), gate.at))
      return fail("gate " + std::to_string(i) + ": \"at\" must be [x, z]");
    gate.yaw = g.value("yaw", 0.0f);
    gate.width = g.value("width", 5.0f);
    if (gate.width < 2.5f) return fail("gate " + std::to_string(i) + ": narrower than a car");
    level.gates.push_back(gate);
  }
  std::string why;
  if (!LevelBuilder::ReadObstacles(j.value("obstacles", json::array()), level.obstacles, &why))
    return fail(why);
  for (const json& p : j.value("route", json::array()))
    if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number())
      level.route.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
  return level;
}

std::optional<SlalomLevelFile> SlalomLevelBuilder::LoadFile(const std::string& path,
                                                            std::string* error) {
  return Files::LoadParsed(path, &Parse, error);
}

GameObject* SlalomLevelBuilder::Build(const SlalomLevelFile& level, GameObject* parent) {
  GameObject* root = GameObject::Create("Level", parent);
  LevelBuilder::BuildGround(root, level.groundCenter, level.groundSize);

  GameObject* start = GameObject::Create("Start", root);
  start->transform().SetLocalPosition({level.start.at.x, 0, level.start.at.y});
  start->transform().SetLocalRotation(Quaternion::Euler(0, level.start.yaw, 0));
  start->AddComponent<CarPosition>();

  GameObject* gates = GameObject::Create("Gates", root);
  auto* sequence = gates->AddComponent<SlalomManager>();
  for (size_t i = 0; i < level.gates.size(); ++i)
    sequence->flags.emplace_back(BuildGate(gates, level.gates[i], static_cast<int>(i)));

  LevelBuilder::BuildObstacles(GameObject::Create("Obstacles", root), level.obstacles);
  return root;
}

void SlalomLevelBuilder::RegisterTemplates(const LevelDataSlalom& catalogue) {
  LevelBuilder::RegisterFileTemplates(catalogue, &LoadFile, &Build);
}

}  // namespace orv
