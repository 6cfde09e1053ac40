#pragma once
// Slalom courses from their data files (assets/data/levels/slalom/<n>.json):
// an asphalt pad on grass, the start marker, the gates in passing order
// under one SlalomManager, and obstacles tagged "engel" (the same kinds as
// parking levels: cones, rows of cones, barriers, walls, parked cars). Each
// gate is two striped posts (obstacles too) under a banner, and the line
// between them that the car's centre must cross.
//
// A level file:
//   {"name": "...", "ground": {"center": [x, z], "size": [w, l]},
//    "start": {"at": [x, z], "yaw": deg},
//    "gates": [{"at": [x, z], "yaw": deg, "width": m}, ...],
//    "obstacles": [...], "route": [[x, z, speed], ...]}
// "route" is the line (and the speeds, m/s) the solution replay was driven along.
#include <optional>
#include <string>
#include <vector>

#include "content/level_builder.h"
#include "modes/level_data_slalom.h"

namespace orv {

struct SlalomLevelFile {
  struct Gate {
    Vector2 at;
    float yaw = 0;
    float width = 5;
  };
  std::string name;
  Vector2 groundCenter{0, 40};
  Vector2 groundSize{30, 100};
  ParkingLevelFile::Pose start;
  std::vector<Gate> gates;
  std::vector<ParkingLevelFile::Obstacle> obstacles;
  std::vector<Vector3> route;  // x, z, speed
};

class SlalomLevelBuilder {
 public:
  static constexpr float kPostSize = 0.3f;

  static std::optional<SlalomLevelFile> Parse(const std::string& json, std::string* error);
  static std::optional<SlalomLevelFile> LoadFile(const std::string& path, std::string* error);
  static GameObject* Build(const SlalomLevelFile& level, GameObject* parent);
  // A template for every level of the catalogue, read from its file when
  // instantiated; an unreadable file logs and builds an empty course.
  static void RegisterTemplates(const LevelDataSlalom& catalogue);
};

}  // namespace orv
