#include "platform/radio/radio_station.h"

#include <nlohmann/json.hpp>

#include "platform/core/debug.h"

namespace orv {

namespace {
bool IsWebAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

std::vector<RadioStation> RadioStation::ListFromJson(const std::string& json) {
  std::vector<RadioStation> out;
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_array()) {
    Debug::LogError("Radio: the station list is not a JSON array");
    return out;
  }
  for (const auto& entry : doc) {
    RadioStation s;
    if (entry.is_object()) {
      if (auto it = entry.find("name"); it != entry.end() && it->is_string()) s.name = *it;
      if (auto it = entry.find("url"); it != entry.end() && it->is_string()) s.url = *it;
    }
    if (s.name.empty() || !IsWebAddress(s.url)) {
      Debug::LogWarning("Radio: skipping a station entry without a name or an http(s) address");
      continue;
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace orv
