#include "modes/level_data.h"

#include "modes/level_catalogue_json.h"
#include "platform/core/files.h"

namespace orv {

std::optional<LevelData> LevelData::Parse(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<LevelData> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string why;
  auto parsed = LevelCatalogueJson::Parse(text, &why);
  if (!parsed) return fail(why);
  const nlohmann::json& j = *parsed;
  LevelData data;
  int i = 0;
  for (const auto& l : j["levels"]) {
    const std::string where = LevelCatalogueJson::Where(++i);
    if (auto bad = LevelCatalogueJson::CheckLevel(l); !bad.empty()) return fail(where + bad);
    if (l.contains("levelBonus") && !l["levelBonus"].is_number_integer())
      return fail(where + "\"levelBonus\" must be an integer");
    Levels level;
    level.levelName = l.value("levelName", "");
    level.levelBonus = l.value("levelBonus", 0);
    level.levelTemplate = l["levelTemplate"].get<std::string>();
    data.levels.push_back(std::move(level));
  }
  return data;
}

std::optional<LevelData> LevelData::LoadFile(const std::string& path, std::string* error) {
  return Files::LoadParsed(path, &Parse, error);
}

}  // namespace orv
