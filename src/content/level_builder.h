#pragma once
// Parking levels from their data files (assets/data/levels/parking/<n>.json):
// the ground with its painted bays, obstacles tagged "engel" (cones, rows of
// cones, barriers, walls, parked cars), the marked spot with its front and
// back zones, and the start marker. Each level of the catalogue becomes the
// template its `levelTemplate` names.
//
// A level file:
//   {"name": "...", "ground": {"center": [x, z], "size": [w, l]},
//    "start": {"at": [x, z], "yaw": deg}, "spot": {"at": [x, z], "yaw": deg},
//    "obstacles": [{"type": "cone", "at": [x, z]},
//                  {"type": "cones", "from": [x, z], "to": [x, z], "count": n},
//                  {"type": "barrier", "at": [x, z], "yaw": deg, "length": m},
//                  {"type": "wall", "at": [x, z], "yaw": deg, "length": m, "height": m},
//                  {"type": "car", "at": [x, z], "yaw": deg, "color": i}],
//    "bays": [{"at": [x, z], "yaw": deg}], "lines": [{"from": [x, z], "to": [x, z]}],
//    "route": [{"reverse": false, "reach": m, "points": [[x, z], ...]}, ...]}
// "route" is the line the level's solution replay was driven along.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "modes/level_data.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/templates.h"

namespace orv {

struct ParkingLevelFile {
  struct Obstacle {
    std::string type;  // "cone", "barrier", "wall", "car"
    Vector2 at;
    float yaw = 0;
    float length = 3;
    float height = 1.2f;
    float thickness = 0.4f;
    int color = 0;
  };
  struct Pose {
    Vector2 at;
    float yaw = 0;
  };
  struct RouteLeg {
    bool reverse = false;
    float reach = 0;  // how far ahead the driver looked, metres (0: its default)
    std::vector<Vector2> points;
  };

  std::string name;
  Vector2 groundCenter{0, 15};
  Vector2 groundSize{30, 50};
  Pose start;
  Pose spot;
  std::vector<Obstacle> obstacles;
  std::vector<Pose> bays;
  std::vector<std::pair<Vector2, Vector2>> lines;
  std::vector<RouteLeg> route;
};

class LevelBuilder {
 public:
  // A bay's width and length (to the middle of its painted lines), and the
  // spot's two zones: its front and back halves inside the paint, so a car
  // holding an end in each stands wholly within the lines.
  static constexpr float kSpotWidth = 2.8f;
  static constexpr float kSpotLength = 5.6f;
  static constexpr float kSpotLine = 0.16f;
  static constexpr float kZoneWidth = kSpotWidth - kSpotLine;
  static constexpr float kZoneDepth = (kSpotLength - kSpotLine) * 0.5f;
  static constexpr float kZoneOffset = kZoneDepth * 0.5f;  // zone centre from the spot centre

  static std::optional<ParkingLevelFile> Parse(const std::string& json, std::string* error);
  static std::optional<ParkingLevelFile> LoadFile(const std::string& path, std::string* error);
  // The data file of a template name ("parking/1" -> assets/data/levels/parking/1.json).
  static std::string FileOf(const std::string& templateName);

  // Builds the level under `parent` (null: a root of the active scene).
  static GameObject* Build(const ParkingLevelFile& level, GameObject* parent);

  // Registers a template for every level of the catalogue that reads its
  // file when instantiated; an unreadable file logs and builds an empty level.
  static void RegisterTemplates(const LevelData& catalogue);
  // The same for another mode's catalogue and file format: a template per
  // entry that loads its file with `load(path, &error)` and builds it with
  // `build(file, parent)`; an unreadable file logs and builds an empty level.
  template <class Catalogue, class Load, class BuildFn>
  static void RegisterFileTemplates(const Catalogue& catalogue, Load load, BuildFn build) {
    for (const auto& entry : catalogue.levels) {
      const std::string name = entry.levelTemplate;
      Template::Register(name, [name, load, build](GameObject* parent) -> GameObject* {
        std::string error;
        auto level = load(FileOf(name), &error);
        if (!level) {
          Debug::LogError("level " + name + ": " + error);
          return GameObject::Create("Level", parent);
        }
        return build(*level, parent);
      });
    }
  }

  // The pieces other modes' levels are made of too: an obstacle list in the
  // format above (false with `error` set), the obstacles built under
  // `parent`, and the ground with its asphalt pad under `root`.
  static bool ReadObstacles(const nlohmann::json& list,
                            std::vector<ParkingLevelFile::Obstacle>& out, std::string* error);
  static void BuildObstacles(GameObject* parent,
                             const std::vector<ParkingLevelFile::Obstacle>& obstacles);
  static GameObject* BuildGround(GameObject* root, Vector2 center, Vector2 size);
};

}  // namespace orv
