#include "modes/level_data_slalom.h"

#include <nlohmann/json.hpp>

#include "platform/core/files.h"

namespace orv {

std::optional<LevelDataSlalom> LevelDataSlalom::Parse(const std::string& text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<LevelDataSlalom> {
    if (error) *error = why;
    return std::nullopt;
  };
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array())
    return fail("\"levels\" must be an array");
  LevelDataSlalom data;
  int i = 0;
  for (const auto& l : j["levels"]) {
    const std::string where = "level " + std::to_string(++i) + ": ";
    if (!l.is_object()) return fail(where + "must be an object");
    if (!l.contains("levelTemplate") || !l["levelTemplate"].is_string())
      return fail(where + "\"levelTemplate\" must be a string");
    if (l.contains("levelBonus") && !l["levelBonus"].is_number_integer())
      return fail(where + "\"levelBonus\" must be an integer");
    for (const char* key : {"levelTime", "maxMargin"})
      if (l.contains(key) && !l[key].is_number())
        return fail(where + "\"" + key + "\" must be a number");
    LevelsSlalom level;
    level.levelName = l.value("levelName", "");
    level.levelBonus = l.value("levelBonus", 0);
    level.levelTime = l.value("levelTime", 60.0f);
    level.maxMargin = l.value("maxMargin", 0.0f);
    if (level.levelTime <= 0) return fail(where + "\"levelTime\" must be above 0");
    level.levelTemplate = l["levelTemplate"].get<std::string>();
    data.levels.push_back(std::move(level));
  }
  return data;
}

std::optional<LevelDataSlalom> LevelDataSlalom::LoadFile(const std::string& path,
                                                         std::string* error) {
  return Files::LoadParsed(path, &Parse, error);
}

}  // namespace orv
