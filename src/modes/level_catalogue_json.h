#pragma once
// The frame every mode's level catalogue shares: a JSON object whose
// "levels" array holds one object per level, each naming the template that
// builds it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orv {

struct LevelCatalogueJson {
  // The parsed catalogue with its "levels" array; nullopt with `why`.
  static std::optional<nlohmann::json> Parse(const std::string& text, std::string* why);
  // What is wrong with the fields one level must have ("" when nothing).
  static std::string CheckLevel(const nlohmann::json& level);
  // "level 3: ", the start of what is said about the third level.
  static std::string Where(int index) { return "level " + std::to_string(index) + ": "; }
};

}  // namespace orv
