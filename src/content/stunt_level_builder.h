#pragma once
// Stunt courses from their data files (assets/data/levels/stunt/<n>.json):
// road slabs on stilts over water (straights, ramps, banked pieces, narrow
// bridges, with or without rails), checkpoint arches, the finish platform
// with its zone, and one fall volume under everything. The car starts at
// the origin facing +z, so the first slab runs through it at height 0.
//
// A level file:
//   {"name": "...",
//    "pieces": [{"from": [x, y, z], "to": [x, y, z], "width": m, "bank": deg,
//                "rails": bool}, ...],
//    "checkpoints": [{"at": [x, y, z], "yaw": deg, "width": m}, ...],
//    "finish": {"at": [x, y, z], "yaw": deg, "size": [w, l]},
//    "route": [[x, z, speed], ...]}
// A piece's "from" and "to" are the middle of its top surface at its ends.
// "route" is the line (and the speeds, m/s) the solution replay was driven along.
#include <optional>
#include <string>
#include <vector>

#include "modes/level_data.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace orv {

struct StuntLevelFile {
  struct Piece {
    Vector3 from, to;
    float width = 6;
    float bank = 0;  // degrees, positive lifts the right edge
    bool rails = false;
  };
  struct Checkpoint {
    Vector3 at;
    float yaw = 0;
    float width = 6;
  };
  std::string name;
  std::vector<Piece> pieces;
  std::vector<Checkpoint> checkpoints;
  Vector3 finishAt;
  float finishYaw = 0;
  Vector2 finishSize{8, 8};
  std::vector<Vector3> route;  // x, z, speed
};

class StuntLevelBuilder {
 public:
  static constexpr float kSlabThickness = 0.5f;
  static constexpr float kWaterLevel = -7;
  static constexpr float kFallTop = -2;  // the fall volume's top, below every deck

  static std::optional<StuntLevelFile> Parse(const std::string& json, std::string* error);
  static std::optional<StuntLevelFile> LoadFile(const std::string& path, std::string* error);
  static GameObject* Build(const StuntLevelFile& level, GameObject* parent);
  // A template for every level of the catalogue, read from its file when
  // instantiated; an unreadable file logs and builds an empty course.
  static void RegisterTemplates(const LevelData& catalogue);
};

}  // namespace orv
