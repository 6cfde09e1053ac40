#include "platform/core/debug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace orv {

namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::FILE*& LogFile() {
  static std::FILE* f = nullptr;
  return f;
}
bool& Quiet() {
  static bool q = false;
  return q;
}
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> c;
  return c;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}
}  // namespace

void Debug::Log(std::string_view line) { Write(LogLevel::Info, line); }
void Debug::LogWarning(std::string_view line) { Write(LogLevel::Warning, line); }
void Debug::LogError(std::string_view line) { Write(LogLevel::Error, line); }

void Debug::Write(LogLevel level, std::string_view line) {
  std::string text = std::string(Prefix(level)) + std::string(line);
  std::lock_guard lock(LogMutex());
  if (!Quiet()) std::fprintf(stderr, "%s\n", text.c_str());
  if (LogFile()) {
    std::fprintf(LogFile(), "%s\n", text.c_str());
    std::fflush(LogFile());
  }
  for (LogCapture* c : Captures()) c->lines_.push_back(text);
}

void Debug::SetLogFile(const std::string& path) {
  std::lock_guard lock(LogMutex());
  if (LogFile()) std::fclose(LogFile());
  LogFile() = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Debug::SetQuiet(bool quiet) {
  std::lock_guard lock(LogMutex());
  Quiet() = quiet;
}

LogCapture::LogCapture() {
  std::lock_guard lock(LogMutex());
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(LogMutex());
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(LogMutex());
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(LogMutex());
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(LogMutex());
  lines_.clear();
}

}  // namespace orv
