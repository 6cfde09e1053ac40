/*
 * Builds an ad catalogue from JSON text, checking each value as it is read. Parsing starts from
 * default-constructed structs and overwrites just the keys that are present, so an absent key
 * keeps its default. The first bad value ends the parse: its message goes to the caller's error
 * string and the half-filled catalogue is dropped. Loading from disk turns both a missing file and
 * a failed parse into the built-in catalogue, so its callers need no failure path.
 */
#include "platform/ads/local_ad_catalogue.h"

#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv {

namespace {

using nlohmann::json;

// An absent key returns true and leaves `out` untouched, so false means a bad value, not a missing
// one. The contains() test has to come first, because operator[] on a const json is undefined for
// a key that is not there.
bool ReadRate(const json& j, const char* key, float& out, std::string* error) {
  if (!j.contains(key)) return true;
  // is_number() guards the get<double>() calls, which throw on a string or an object.
  if (!j[key].is_number() || j[key].get<double>() < 0 || j[key].get<double>() > 1) {
    *error = std::string("\"") + key + "\" must be a number from 0 to 1";
    return false;
  }
  out = j[key].get<float>();
  return true;
}

bool ReadSeconds(const json& j, const char* key, float& out, std::string* error) {
  if (!j.contains(key)) return true;
  if (!j[key].is_number() || j[key].get<double>() < 0 || j[key].get<double>() > 600) {
    *error = std::string("\"") + key + "\" must be a number of seconds from 0 to 600";
    return false;
  }
  out = j[key].get<float>();
  return true;
}

bool ReadString(const json& j, const char* key, std::string& out, std::string* error) {
  if (!j.contains(key)) return true;
  if (!j[key].is_string()) {
    *error = std::string("\"") + key + "\" must be a string";
    return false;
  }
  out = j[key].get<std::string>();
  return true;
}

bool ReadColor(const json& j, const char* key, Color& out, std::string* error) {
  // A missing key must return before ReadString, which reports it as success; `hex` would then be
  // empty and ParseHexColor would reject a colour that is merely absent.
  std::string hex;
  if (!j.contains(key)) return true;
  if (!ReadString(j, key, hex, error)) return false;
  auto c = ParseHexColor(hex);
  if (!c) {
    *error = std::string("\"") + key + "\" must be a colour such as \"#1A2B3C\"";
    return false;
  }
  out = *c;
  return true;
}

// Fields are written as they pass, so after a failure `s` may be half updated; Parse copes by
// discarding the catalogue that holds it.
bool ParseSettings(const json& j, LocalAdSettings& s, std::string* error) {
  if (!j.is_object()) {
    *error = "\"settings\" must be an object";
    return false;
  }
  // The chain stops at the first failing reader, so `error` names the first bad key in this order,
  // not in file order.
  if (!ReadRate(j, "fillRate", s.fillRate, error) ||
      !ReadRate(j, "displayFailRate", s.displayFailRate, error) ||
      !ReadSeconds(j, "loadLatency", s.loadLatency, error) ||
      !ReadSeconds(j, "initLatency", s.initLatency, error) ||
      !ReadSeconds(j, "interstitialSeconds", s.interstitialSeconds, error) ||
      !ReadSeconds(j, "rewardedSeconds", s.rewardedSeconds, error) ||
      !ReadString(j, "rewardLabel", s.rewardLabel, error))
    return false;
  if (j.contains("rewardAmount")) {
    // A value written as 1.0 is a float to the JSON library and is refused here, while 1 and -1
    // pass.
    if (!j["rewardAmount"].is_number_integer()) {
      *error = "\"rewardAmount\" must be an integer";
      return false;
    }
    s.rewardAmount = j["rewardAmount"].get<int>();
  }
  if (j.contains("revenuePerImpression")) {
    if (!j["revenuePerImpression"].is_number()) {
      *error = "\"revenuePerImpression\" must be a number";
      return false;
    }
    s.revenuePerImpression = j["revenuePerImpression"].get<double>();
  }
  if (j.contains("seed")) {
    // The parser stores integers without a minus sign as unsigned, so this one test rejects -1,
    // 1.5 and strings.
    if (!j["seed"].is_number_unsigned()) {
      *error = "\"seed\" must be a non-negative integer";
      return false;
    }
    s.seed = j["seed"].get<std::uint32_t>();
  }
  return true;
}

bool ParseCreative(const json& j, LocalAdCreative& c, std::string* error) {
  if (!j.is_object()) {
    *error = "every ad must be an object";
    return false;
  }
  if (!ReadString(j, "id", c.id, error) || !ReadString(j, "title", c.title, error) ||
      !ReadString(j, "body", c.body, error) || !ReadString(j, "action", c.action, error) ||
      !ReadColor(j, "background", c.background, error) ||
      !ReadColor(j, "accent", c.accent, error) || !ReadColor(j, "text", c.text, error))
    return false;
  // Both fields start out empty, so this catches a missing key as well as an explicit "". The
  // body, action and colours may be left out.
  if (c.id.empty() || c.title.empty()) {
    *error = "every ad needs an \"id\" and a \"title\"";
    return false;
  }
  return true;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

// The length test runs first, so hex[0] exists when it is read. Each pair of digits becomes one
// channel: in "#1A2B3C", i takes 0, 2 and 4, and "1A" gives 1 * 16 + 10 = 26, or about 0.102.
// Alpha keeps its initial 1 unless a fourth pair is present.
std::optional<Color> ParseHexColor(const std::string& hex) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return std::nullopt;
  float channel[4] = {1, 1, 1, 1};
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = HexDigit(hex[i + 1]), lo = HexDigit(hex[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], channel[3]};
}

std::optional<LocalAdCatalogue> LocalAdCatalogue::Parse(const std::string& jsonText,
                                                        std::string* error) {
  // Gives the error writes below a target when the caller passed null.
  std::string ignored;
  if (!error) error = &ignored;
  // The false turns exceptions off; malformed text comes back as a discarded value instead.
  json j = json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "not a JSON object";
    return std::nullopt;
  }
  LocalAdCatalogue cat;
  if (j.contains("settings") && !ParseSettings(j["settings"], cat.settings, error))
    return std::nullopt;
  if (j.contains("ads")) {
    if (!j["ads"].is_array()) {
      *error = "\"ads\" must be an array";
      return std::nullopt;
    }
    for (const json& a : j["ads"]) {
      LocalAdCreative c;
      // One bad ad rejects the whole catalogue, including the ads already read.
      if (!ParseCreative(a, c, error)) return std::nullopt;
      cat.creatives.push_back(std::move(c));
    }
  }
  return cat;
}

LocalAdCatalogue LocalAdCatalogue::Default() {
  LocalAdCatalogue cat;
  LocalAdCreative c;
  c.id = "house";
  c.title = "Orvane";
  c.body = "Build your car. Drive it your way.";
  c.action = "Play";
  cat.creatives.push_back(std::move(c));
  return cat;
}

LocalAdCatalogue LocalAdCatalogue::Load(const std::string& path) {
  auto text = Files::ReadAll(path);
  if (!text) {
    Debug::LogWarning("ads: no ad catalogue at " + path + "; serving the built-in ad");
    return Default();
  }
  std::string error;
  auto cat = Parse(*text, &error);
  if (!cat) {
    Debug::LogError("ads: ad catalogue " + path + " is damaged (" + error +
                    "); serving the built-in ad");
    return Default();
  }
  return std::move(*cat);
}

}  // namespace orv
