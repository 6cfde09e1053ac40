#include "modes/level_catalogue_json.h"

namespace orv {

std::optional<nlohmann::json> LevelCatalogueJson::Parse(const std::string& text,
                                                        std::string* why) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    *why = "not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
    *why = "\"levels\" must be an array";
    return std::nullopt;
  }
  return j;
}

std::string LevelCatalogueJson::CheckLevel(const nlohmann::json& level) {
  if (!level.is_object()) return "must be an object";
  if (!level.contains("levelTemplate") || !level["levelTemplate"].is_string())
    return "\"levelTemplate\" must be a string";
  return "";
}

}  // namespace orv
