#pragma once
// Drift tracks and barrier maps from their data files under
// assets/data/levels/drift/. A track is the ground, its painted guides and
// the start marker; a barrier map is a set of obstacles tagged "engel"
// standing at its own pose, shared by the levels of a track.
//
// A track file:
//   {"name": "...", "ground": {"center": [x, z], "size": [w, l]},
//    "start": {"at": [x, z], "yaw": deg},
//    "lines": [{"from": [x, z], "to": [x, z]}], "rings": [{"at": [x, z], "radius": r}],
//    "route": {"loop": true, "points": [[x, z], ...]}}
// A barrier map file:
//   {"name": "...", "at": [x, z], "yaw": deg, "obstacles": [... as in parking levels ...]}
// "route" is the line the levels' solution replays were driven along.
#include <optional>
#include <string>
#include <vector>

#include "content/level_builder.h"
#include "modes/level_data_drift.h"

namespace orv {

struct DriftTrackFile {
  struct Ring {
    Vector2 at;
    float radius = 8;
  };
  std::string name;
  Vector2 groundCenter{0, 0};
  Vector2 groundSize{60, 60};
  ParkingLevelFile::Pose start;
  std::vector<std::pair<Vector2, Vector2>> lines;
  std::vector<Ring> rings;
  bool routeLoop = true;
  std::vector<Vector2> route;
};

struct DriftBarrierFile {
  std::string name;
  ParkingLevelFile::Pose pose;
  std::vector<ParkingLevelFile::Obstacle> obstacles;
};

class DriftLevelBuilder {
 public:
  static std::optional<DriftTrackFile> ParseTrack(const std::string& json, std::string* error);
  static std::optional<DriftBarrierFile> ParseBarriers(const std::string& json,
                                                       std::string* error);
  static std::optional<DriftTrackFile> LoadTrack(const std::string& templateName,
                                                 std::string* error);
  static std::optional<DriftBarrierFile> LoadBarriers(const std::string& templateName,
                                                      std::string* error);

  static GameObject* BuildTrack(const DriftTrackFile& track, GameObject* parent);
  static GameObject* BuildBarriers(const DriftBarrierFile& map, GameObject* parent);
  // Registers a template for every track and barrier map of the catalogue;
  // an unreadable file logs and builds an empty one.
  static void RegisterTemplates(const LevelDataDrift& catalogue);
};

}  // namespace orv
