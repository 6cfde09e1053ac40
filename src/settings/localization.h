#pragma once
// The localisation service: the display texts of the game in English or
// Turkish, looked up by key. A lazily created singleton kept across scenes.
//
// Tables are flat JSON objects of key to UTF-8 text in assets/i18n (en.json,
// tr.json), read on first use. A key missing from the selected language falls
// back to the English text, and a key missing from both shows as the key
// itself; each such miss is logged once.
#include <map>
#include <set>
#include <string>

#include "core/mono_singleton.h"
#include "platform/core/callback_list.h"

namespace orv {

class Localization : public MonoSingleton<Localization> {
 public:
  static constexpr const char* kTypeName = "Localization";
  static constexpr const char* kEnglish = "English";
  static constexpr const char* kTurkish = "Turkish";

  // Raised after the selected language changed, so open screens can relabel.
  static inline CallbackList<> OnLanguageChanged;

  // "English" or "Turkish"; any other name keeps the current language and is
  // logged.
  void SetLanguage(const std::string& language);
  const std::string& language() const { return language_; }
  std::string Get(const std::string& key);
  // Whether the current language or English has a text for `key`.
  bool Has(const std::string& key);

  // The text of `key` from the live service; the key itself once the service
  // has been destroyed (the application is shutting down).
  static std::string Text(const std::string& key);

  // Reads one table; a missing or damaged file gives an empty table, logged.
  static std::map<std::string, std::string> LoadTable(const std::string& path);
  // Where a language's table lives: assets/i18n/en.json, assets/i18n/tr.json.
  static std::string TablePath(const std::string& language);

  void Awake() override;

 private:
  const std::map<std::string, std::string>& Table(const std::string& language);

  std::string language_ = kEnglish;
  std::map<std::string, std::map<std::string, std::string>> tables_;
  std::set<std::string> reportedMisses_;
};

}  // namespace orv
