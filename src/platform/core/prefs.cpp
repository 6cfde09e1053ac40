#include "platform/core/prefs.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv {

namespace {
struct PrefsState {
  std::string path;
  nlohmann::json values = nlohmann::json::object();
  bool dirty = false;
};
PrefsState& P() {
  static PrefsState s;
  return s;
}
// Each value keeps its type: {"i": 3}, {"f": 0.24}, {"s": "text"}.
const nlohmann::json* Find(const std::string& key, const char* type) {
  auto& v = P().values;
  auto it = v.find(key);
  if (it == v.end() || !it->is_object()) return nullptr;
  auto t = it->find(type);
  return t == it->end() ? nullptr : &*t;
}
void Put(const std::string& key, nlohmann::json typed) {
  P().values[key] = std::move(typed);
  P().dirty = true;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
  const auto* v = Find(key, "i");
  return v && v->is_number_integer() ? v->get<int>() : def;
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
  const auto* v = Find(key, "f");
  return v && v->is_number() ? v->get<float>() : def;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  const auto* v = Find(key, "s");
  return v && v->is_string() ? v->get<std::string>() : def;
}
void PlayerPrefs::SetInt(const std::string& key, int v) { Put(key, {{"i", v}}); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { Put(key, {{"f", v}}); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { Put(key, {{"s", v}}); }
bool PlayerPrefs::HasKey(const std::string& key) { return P().values.contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
  if (P().values.erase(key)) P().dirty = true;
}
void PlayerPrefs::DeleteAll() {
  P().values = nlohmann::json::object();
  P().dirty = true;
}

void PlayerPrefs::Save() {
  auto& p = P();
  p.dirty = false;
  if (p.path.empty()) return;
  Files::WriteAtomic(p.path, p.values.dump(1));
}

void PlayerPrefs::FlushIfDirty() {
  if (P().dirty) Save();
}

void PlayerPrefs::Open(const std::string& path) {
  auto& p = P();
  p.path = path;
  p.values = nlohmann::json::object();
  p.dirty = false;
  auto text = Files::ReadAll(path);
  if (!text) return;
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    // Keep the damaged file for inspection instead of overwriting it.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string aside = path + ".unreadable-" + std::to_string(stamp);
    Files::Rename(path, aside);
    Debug::LogError("preferences file " + path + " is not valid JSON; kept as " + aside +
                    " and starting with defaults");
    return;
  }
  p.values = std::move(parsed);
}

const std::string& PlayerPrefs::path() { return P().path; }

std::string PlayerPrefs::ToJson() {
  nlohmann::json flat = nlohmann::json::object();
  for (auto& [k, v] : P().values.items()) {
    if (!v.is_object() || v.empty()) continue;
    flat[k] = v.begin().value();
  }
  return flat.dump();
}

}  // namespace orv
