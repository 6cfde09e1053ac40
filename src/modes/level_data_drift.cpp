#include "modes/level_data_drift.h"

#include <algorithm>

#include "modes/level_catalogue_json.h"
#include "modes/level_index.h"
#include "platform/core/files.h"

namespace orv {

int LevelDataDrift::TargetScore(const LevelsDrift& entry, int level, int levelCount) {
  if (levelCount <= 0 || level <= levelCount) return entry.targetScore;
  const int t = entry.targetScore, m = entry.maxTargetScore;
  const int cycle = LevelIndex::Drift(level, levelCount).cycle;
  int target = t;
  if (cycle >= 3)
    target = m;
  else if (cycle == 2)
    target = t + (m - t) / 2;
  else if (cycle == 1)
    target = t + (m - t) / 3;
  return target - target % 100;
}

int LevelDataDrift::Bonus(int levelBonus, int levelIndex) {
  return levelBonus + std::min(10 * levelIndex, 1000);
}

int LevelDataDrift::Earnings(int driftScore, int bonus, int comboCount) {
  const int score = driftScore <= 5000 ? driftScore / 10 : driftScore / 20;
  return bonus + score + 120 * comboCount;
}

std::optional<LevelDataDrift> LevelDataDrift::Parse(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<LevelDataDrift> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string why;
  auto parsed = LevelCatalogueJson::Parse(text, &why);
  if (!parsed) return fail(why);
  const nlohmann::json& j = *parsed;
  if (!j.contains("barrierMaps") || !j["barrierMaps"].is_array())
    return fail("\"barrierMaps\" must be an array");
  LevelDataDrift data;
  for (const auto& m : j["barrierMaps"]) {
    if (!m.is_string()) return fail("every barrier map must be a template name");
    data.barrierMaps.push_back(m.get<std::string>());
  }
  int i = 0;
  for (const auto& l : j["levels"]) {
    const std::string where = LevelCatalogueJson::Where(++i);
    if (auto bad = LevelCatalogueJson::CheckLevel(l); !bad.empty()) return fail(where + bad);
    for (const char* key : {"barrierMapIndex", "levelBonus", "targetScore", "maxTargetScore"})
      if (!l.contains(key) || !l[key].is_number_integer())
        return fail(where + "\"" + key + "\" must be an integer");
    if (!l.contains("levelTime") || !l["levelTime"].is_number() || l["levelTime"] <= 0)
      return fail(where + "\"levelTime\" must be a positive number of seconds");
    LevelsDrift level;
    level.levelName = l.value("levelName", "");
    level.barrierMapIndex = l["barrierMapIndex"].get<int>();
    level.levelBonus = l["levelBonus"].get<int>();
    level.targetScore = l["targetScore"].get<int>();
    level.maxTargetScore = l["maxTargetScore"].get<int>();
    level.levelTime = l["levelTime"].get<float>();
    level.levelTemplate = l["levelTemplate"].get<std::string>();
    if (level.barrierMapIndex < 0 ||
        level.barrierMapIndex >= static_cast<int>(data.barrierMaps.size()))
      return fail(where + "\"barrierMapIndex\" names no barrier map");
    data.levels.push_back(std::move(level));
  }
  return data;
}

std::optional<LevelDataDrift> LevelDataDrift::LoadFile(const std::string& path,
                                                       std::string* error) {
  return Files::LoadParsed(path, &Parse, error);
}

}  // namespace orv
