#pragma once
// The preferences store: typed int / float / string values in one JSON file in
// the persistent data folder, written atomically (temp file + rename) at the
// end of a frame that changed something, or on Save().
#include <string>

namespace orv {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  // Where the store lives; loads it (a damaged file is kept aside and logged).
  static void Open(const std::string& path);
  static void FlushIfDirty();
  static const std::string& path();
  // The whole store as JSON text (for state dumps).
  static std::string ToJson();
};

}  // namespace orv
