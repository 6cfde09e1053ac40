#include "settings/localization.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/prefs.h"

namespace orv {

void Localization::Awake() {
  // Texts built before the settings panel runs already show the stored choice.
  language_ = PlayerPrefs::GetInt("language", 0) == 1 ? kTurkish : kEnglish;
}

void Localization::SetLanguage(const std::string& language) {
  if (language != kEnglish && language != kTurkish) {
    Debug::LogWarning("Localization: unknown language \"" + language + "\", keeping " + language_);
    return;
  }
  if (language == language_) return;
  language_ = language;
  OnLanguageChanged.Raise();
}

std::string Localization::Get(const std::string& key) {
  const auto& selected = Table(language_);
  if (auto it = selected.find(key); it != selected.end()) return it->second;
  const auto& english = Table(kEnglish);
  auto it = english.find(key);
  if (reportedMisses_.insert(language_ + "/" + key).second) {
    Debug::LogWarning("Localization: no " + language_ + " text for \"" + key + "\"" +
                      (it != english.end() ? ", showing the English one" : ""));
  }
  return it != english.end() ? it->second : key;
}

std::string Localization::Text(const std::string& key) {
  Localization* l = Instance();
  return l ? l->Get(key) : key;
}

std::string Localization::TablePath(const std::string& language) {
  return Application::AssetPath(language == kTurkish ? "assets/i18n/tr.json"
                                                     : "assets/i18n/en.json");
}

std::map<std::string, std::string> Localization::LoadTable(const std::string& path) {
  std::map<std::string, std::string> table;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("Localization: cannot read " + path);
    return table;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    Debug::LogError("Localization: " + path + " is not a JSON object of texts");
    return table;
  }
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      table[key] = value.get<std::string>();
    } else {
      Debug::LogWarning("Localization: " + path + ": \"" + key + "\" is not a text");
    }
  }
  return table;
}

const std::map<std::string, std::string>& Localization::Table(const std::string& language) {
  auto it = tables_.find(language);
  if (it == tables_.end()) it = tables_.emplace(language, LoadTable(TablePath(language))).first;
  return it->second;
}

bool Localization::Has(const std::string& key) {
  return Table(language_).count(key) > 0 || Table(kEnglish).count(key) > 0;
}

}  // namespace orv
