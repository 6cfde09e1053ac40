#pragma once
// File helpers: whole-file reads and atomic writes (temp file in the same
// folder, flushed, then renamed over the target).
#include <cstddef>
#include <optional>
#include <string>

namespace orv {

class Files {
 public:
  static std::optional<std::string> ReadAll(const std::string& path);
  // A regular file of at most maxBytes; nullopt (with why set) for anything
  // else, without reading more than maxBytes + one buffer into memory.
  static std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes,
                                            std::string* why);
  // Logs a failure; the three-argument form leaves that to the caller.
  static bool WriteAtomic(const std::string& path, const std::string& bytes);
  static bool WriteAtomic(const std::string& path, const std::string& bytes, std::string* why);
  static bool Exists(const std::string& path);
  static bool CreateDirectories(const std::string& dir);
  static bool Remove(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static std::string Join(const std::string& a, const std::string& b);
  static std::string Parent(const std::string& path);

  // Reads a whole file and hands its text to `parse(text, &why)`, which
  // returns an optional; nullopt with `error` as "path: why" (or "cannot
  // read path") when either step fails.
  template <class Parse>
  static auto LoadParsed(const std::string& path, Parse parse, std::string* error)
      -> decltype(parse(std::string(), error)) {
    auto text = ReadAll(path);
    if (!text) {
      if (error) *error = "cannot read " + path;
      return std::nullopt;
    }
    std::string why;
    auto parsed = parse(*text, &why);
    if (!parsed && error) *error = path + ": " + why;
    return parsed;
  }
};

}  // namespace orv
