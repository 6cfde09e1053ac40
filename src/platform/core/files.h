#pragma once
// File helpers: whole-file reads and atomic writes (temp file in the same
// folder, flushed, then renamed over the target).
#include <optional>
#include <string>

namespace orv {

class Files {
 public:
  static std::optional<std::string> ReadAll(const std::string& path);
  static bool WriteAtomic(const std::string& path, const std::string& bytes);
  static bool Exists(const std::string& path);
  static bool CreateDirectories(const std::string& dir);
  static bool Remove(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static std::string Join(const std::string& a, const std::string& b);
  static std::string Parent(const std::string& path);
};

}  // namespace orv
