#pragma once
// The debug log: plain lines to stderr and to the log file, never shown to the
// player. Tests capture lines with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class LogLevel { Info, Warning, Error };

class Debug {
 public:
  static void Log(std::string_view line);
  static void LogWarning(std::string_view line);
  static void LogError(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Also append every line to this file (empty: stop). Opened in append mode.
  static void SetLogFile(const std::string& path);
  // Mute stderr (the log file and captures still receive lines).
  static void SetQuiet(bool quiet);
};

// While alive, records every line logged from any thread.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  friend class Debug;
  std::vector<std::string> lines_;
};

}  // namespace orv
