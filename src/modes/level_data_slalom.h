#pragma once
// The slalom catalogue: per level its display name, base reward, time limit,
// how much of that limit later rounds past the last level take away, and
// the template that builds the course.
#include <optional>
#include <string>
#include <vector>

namespace orv {

struct LevelsSlalom {
  std::string levelName;
  int levelBonus = 0;
  float levelTime = 60;  // seconds
  float maxMargin = 0;   // seconds
  std::string levelTemplate;
};

struct LevelDataSlalom {
  std::vector<LevelsSlalom> levels;

  // Reads {"levels": [{"levelName", "levelBonus", "levelTime", "maxMargin",
  // "levelTemplate"}, ...]}; nullopt with `error` saying what is wrong.
  static std::optional<LevelDataSlalom> Parse(const std::string& json, std::string* error);
  static std::optional<LevelDataSlalom> LoadFile(const std::string& path, std::string* error);
};

}  // namespace orv
