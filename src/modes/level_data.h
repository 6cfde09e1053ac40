#pragma once
// A level catalogue of the parking and stunt modes: per level its display
// name, its base reward and the template that builds it.
#include <optional>
#include <string>
#include <vector>

namespace orv {

struct Levels {
  std::string levelName;
  int levelBonus = 0;
  std::string levelTemplate;  // a registered template name
};

struct LevelData {
  std::vector<Levels> levels;

  // Reads {"levels": [{"levelName", "levelBonus", "levelTemplate"}, ...]};
  // nullopt with `error` saying what is wrong.
  static std::optional<LevelData> Parse(const std::string& json, std::string* error);
  static std::optional<LevelData> LoadFile(const std::string& path, std::string* error);
};

}  // namespace orv
