#include "platform/core/prefs.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/log_rate_limiter.h"

namespace orv {

namespace {
// A real store holds a few dozen short values; a file far beyond that is not
// ours and is not read into memory, and the store never writes one.
constexpr size_t kMaxPrefsBytes = 1024 * 1024;

struct PrefsState {
  std::string path;
  nlohmann::json values = nlohmann::json::object();
  bool dirty = false;
  bool failing = false;  // the last write failed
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
LogRateLimiter& SaveFailures() {
  static LogRateLimiter limiter(std::chrono::seconds(30));
  return limiter;
}

// Why a stored value cannot be given back as its type, or empty when it can.
std::string OutOfRange(const nlohmann::json& typed) {
  if (!typed.is_object()) return {};
  if (auto i = typed.find("i"); i != typed.end() && i->is_number_integer()) {
    bool fits = i->is_number_unsigned() ? i->get<std::uint64_t>() <= INT_MAX
                                        : i->get<std::int64_t>() >= INT_MIN &&
                                              i->get<std::int64_t>() <= INT_MAX;
    if (!fits) return "integer " + i->dump() + " is outside the int range";
  }
  if (auto f = typed.find("f"); f != typed.end() && f->is_number_float()) {
    double d = f->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      return "number " + f->dump() + " is outside the float range";
  }
  return {};
}

void SetAside(const std::string& path, const std::string& why) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string aside = path + ".unreadable-" + std::to_string(stamp);
  // Keep the damaged file for inspection instead of overwriting it.
  if (Files::Rename(path, aside))
    Debug::LogError("preferences file " + path + " " + why + "; kept as " + aside +
                    " and starting with defaults");
  else
    Debug::LogError("preferences file " + path + " " + why +
                    " and could not be moved aside; starting with defaults");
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
  std::string text = p.values.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > kMaxPrefsBytes) {
    // A file this big would be refused when read back; the one on disk stays.
    SaveFailures().Write(LogLevel::Error, "preferences not saved to " + p.path + ": " +
                                              std::to_string(text.size()) +
                                              " bytes is over the limit of " +
                                              std::to_string(kMaxPrefsBytes));
    return;
  }
  std::string why;
  if (!Files::WriteAtomic(p.path, text, &why)) {
    // Stay dirty so the next frame tries again; the log hears of it at a bounded rate.
    p.dirty = true;
    p.failing = true;
    SaveFailures().Write(LogLevel::Error, "preferences not saved: " + why);
    return;
  }
  if (p.failing) {
    p.failing = false;
    Debug::Log("preferences saved to " + p.path + " again after " +
               std::to_string(SaveFailures().Reset()) + " failed attempts");
  }
}

void PlayerPrefs::FlushIfDirty() {
  if (P().dirty) Save();
}

void PlayerPrefs::Open(const std::string& path) {
  auto& p = P();
  p.path = path;
  p.values = nlohmann::json::object();
  p.dirty = false;
  p.failing = false;
  SaveFailures().Reset();
  if (!Files::Exists(path)) return;
  std::string why;
  auto text = Files::ReadAll(path, kMaxPrefsBytes, &why);
  if (!text) {
    SetAside(path, "cannot be read (" + why + ")");
    return;
  }
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    SetAside(path, "is not valid JSON");
    return;
  }
  // A number its type cannot hold is refused, not wrapped: the key reads as
  // absent, so its default applies.
  for (auto it = parsed.begin(); it != parsed.end();) {
    std::string bad = OutOfRange(it.value());
    if (bad.empty()) {
      ++it;
      continue;
    }
    Debug::LogWarning("preferences: \"" + it.key() + "\" dropped: " + bad);
    it = parsed.erase(it);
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
  return flat.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace orv
