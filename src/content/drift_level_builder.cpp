#include "content/drift_level_builder.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/level_builder_meshes.h"
#include "modes/car_position.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/templates.h"

namespace orv {

namespace {

using nlohmann::json;

constexpr Color kGuide{0.93f, 0.93f, 0.90f, 1};
constexpr Color kRing{1.0f, 0.80f, 0.10f, 1};
constexpr int kRingSegments = 40;

bool Point(const json& j, const char* key, Vector2& out) {
  if (!j.is_object() || !j.contains(key)) return false;
  const json& p = j[key];
  if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
  out = {p[0].get<float>(), p[1].get<float>()};
  return true;
}

bool ReadPose(const json& j, ParkingLevelFile::Pose& out) {
  if (!Point(j, "at", out.at)) return false;
  if (j.contains("yaw")) {
    if (!j["yaw"].is_number()) return false;
    out.yaw = j["yaw"].get<float>();
  }
  return true;
}

template <class T>
std::optional<T> Load(const std::string& templateName, std::string* error,
                      std::optional<T> (*parse)(const std::string&, std::string*)) {
  return Files::LoadParsed(LevelBuilder::FileOf(templateName), parse, error);
}

}  // namespace

std::optional<DriftTrackFile> DriftLevelBuilder::ParseTrack(const std::string& text,
                                                            std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<DriftTrackFile> {
    if (error) *error = why;
    return std::nullopt;
  };
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  DriftTrackFile t;
  t.name = j.value("name", "");
  if (j.contains("ground") && (!Point(j["ground"], "center", t.groundCenter) ||
                               !Point(j["ground"], "size", t.groundSize)))
    return fail("\"ground\" needs \"center\" and \"size\" as [x, z]");
  if (!j.contains("start") || !ReadPose(j["start"], t.start))
    return fail("\"start\" needs \"at\" as [x, z]");
  for (const json& l : j.value("lines", json::array())) {
    Vector2 a, b;
    if (!Point(l, "from", a) || !Point(l, "to", b))
      return fail("a line needs \"from\" and \"to\"");
    t.lines.push_back({a, b});
  }
  for (const json& r : j.value("rings", json::array())) {
    DriftTrackFile::Ring ring;
    if (!Point(r, "at", ring.at)) return fail("a ring needs \"at\"");
    ring.radius = r.value("radius", ring.radius);
    t.rings.push_back(ring);
  }
  if (j.contains("route")) {
    const json& r = j["route"];
    t.routeLoop = r.value("loop", true);
    for (const json& p : r.value("points", json::array())) {
      if (!p.is_array() || p.size() != 2) return fail("route points are [x, z]");
      t.route.push_back({p[0].get<float>(), p[1].get<float>()});
    }
  }
  return t;
}

std::optional<DriftBarrierFile> DriftLevelBuilder::ParseBarriers(const std::string& text,
                                                                 std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<DriftBarrierFile> {
    if (error) *error = why;
    return std::nullopt;
  };
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  DriftBarrierFile m;
  m.name = j.value("name", "");
  if (j.contains("at") && !ReadPose(j, m.pose)) return fail("\"at\" must be [x, z]");
  std::string why;
  if (!LevelBuilder::ReadObstacles(j.value("obstacles", json::array()), m.obstacles, &why))
    return fail(why);
  return m;
}

std::optional<DriftTrackFile> DriftLevelBuilder::LoadTrack(const std::string& name,
                                                           std::string* error) {
  return Load<DriftTrackFile>(name, error, &ParseTrack);
}

std::optional<DriftBarrierFile> DriftLevelBuilder::LoadBarriers(const std::string& name,
                                                                std::string* error) {
  return Load<DriftBarrierFile>(name, error, &ParseBarriers);
}

GameObject* DriftLevelBuilder::BuildTrack(const DriftTrackFile& track, GameObject* parent) {
  GameObject* root = GameObject::Create("Track", parent);
  LevelBuilder::BuildGround(root, track.groundCenter, track.groundSize);

  GameObject* start = GameObject::Create("Start", root);
  start->transform().SetLocalPosition({track.start.at.x, 0, track.start.at.y});
  start->transform().SetLocalRotation(Quaternion::Euler(0, track.start.yaw, 0));
  start->AddComponent<CarPosition>();

  GameObject* paint = GameObject::Create("Markings", root);
  for (const auto& [from, to] : track.lines) LevelMeshes::Stripe(paint, from, to, 0.18f, kGuide);
  for (const auto& ring : track.rings) {
    for (int i = 0; i < kRingSegments; ++i) {
      const float a0 = 2 * Mathf::PI * static_cast<float>(i) / kRingSegments;
      const float a1 = 2 * Mathf::PI * static_cast<float>(i + 1) / kRingSegments;
      const Vector2 p0 = ring.at + Vector2{std::cos(a0), std::sin(a0)} * ring.radius;
      const Vector2 p1 = ring.at + Vector2{std::cos(a1), std::sin(a1)} * ring.radius;
      LevelMeshes::Stripe(paint, p0, p1, 0.22f, kRing);
    }
  }
  return root;
}

GameObject* DriftLevelBuilder::BuildBarriers(const DriftBarrierFile& map, GameObject* parent) {
  GameObject* root = GameObject::Create("Barriers", parent);
  root->transform().SetLocalPosition({map.pose.at.x, 0, map.pose.at.y});
  root->transform().SetLocalRotation(Quaternion::Euler(0, map.pose.yaw, 0));
  LevelBuilder::BuildObstacles(root, map.obstacles);
  return root;
}

void DriftLevelBuilder::RegisterTemplates(const LevelDataDrift& catalogue) {
  for (const LevelsDrift& entry : catalogue.levels) {
    const std::string name = entry.levelTemplate;
    Template::Register(name, [name](GameObject* parent) {
      std::string error;
      auto track = LoadTrack(name, &error);
      if (!track) Debug::LogError("drift track " + name + ": " + error);
      return BuildTrack(track ? *track : DriftTrackFile{}, parent);
    });
  }
  for (const std::string& name : catalogue.barrierMaps) {
    Template::Register(name, [name](GameObject* parent) {
      std::string error;
      auto map = LoadBarriers(name, &error);
      if (!map) Debug::LogError("barrier map " + name + ": " + error);
      return BuildBarriers(map ? *map : DriftBarrierFile{}, parent);
    });
  }
}

}  // namespace orv
