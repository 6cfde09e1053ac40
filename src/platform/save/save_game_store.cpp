#include "platform/save/save_game_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/debug.h"
#include "platform/core/log_rate_limiter.h"
#include "platform/save/save_record_codec.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kUnreadableSuffix = ".unreadable-";
// Far above any real record; a bigger file is not ours and is not read into memory.
constexpr off_t kMaxRecordBytes = 16 * 1024 * 1024;

// Identifiers name a file directly inside the folder; anything that could
// reach elsewhere is refused.
bool IsValidId(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  for (char c : id) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

std::string Quoted(std::string_view id) { return "'" + std::string(id) + "'"; }

// A save that keeps failing (a full or read-only disk) is logged at once and
// then at most every half minute per record file, with a count of the
// attempts in between.
struct SaveFailureLog {
  std::mutex mutex;
  std::map<std::string, LogRateLimiter> byPath;
};

SaveFailureLog& Failures() {
  static SaveFailureLog log;
  return log;
}

LogRateLimiter& FailuresOf(const std::string& path) {
  SaveFailureLog& f = Failures();
  std::lock_guard<std::mutex> lock(f.mutex);
  auto it = f.byPath.find(path);
  if (it == f.byPath.end()) it = f.byPath.try_emplace(path, std::chrono::seconds(30)).first;
  return it->second;
}

bool SaveFailed(const std::string& path, const std::string& line) {
  FailuresOf(path).Write(LogLevel::Error, line);
  return false;
}

std::string ErrnoText() { return std::strerror(errno); }

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot open: " + ErrnoText();
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > kMaxRecordBytes) {
    why = "file of " + std::to_string(info.st_size) + " bytes is too large for a record";
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read: " + ErrnoText();
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (content.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxRecordBytes)) {
      why = "file is too large for a record";
      ::close(fd);
      return std::nullopt;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes content to a temporary file beside path, flushes it to the disk and
// renames it over path, so a crash leaves either the old or the new file.
bool WriteFileAtomically(const std::string& folder, const std::string& path,
                         std::string_view content, std::string& why) {
  const std::string temp = path + std::string(kTempSuffix);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = "cannot create " + temp + ": " + ErrnoText();
    return false;
  }
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot write " + temp + ": " + ErrnoText();
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    why = "cannot flush " + temp + ": " + ErrnoText();
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    why = "cannot close " + temp + ": " + ErrnoText();
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    why = "cannot rename " + temp + " to " + path + ": " + ErrnoText();
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

SaveGameStore::SaveGameStore(std::string folder) : folder_(std::move(folder)) {}

void SaveGameStore::SetEncoding(bool encode, std::string password) {
  encode_ = encode;
  password_ = std::move(password);
}

std::string SaveGameStore::PathOf(std::string_view id) const {
  return folder_ + "/" + std::string(id);
}

bool SaveGameStore::Exists(std::string_view id) const {
  if (!IsValidId(id)) return false;
  const std::string path = PathOf(id);
  return IsRegularFile(path) || IsRegularFile(path + std::string(kBackupSuffix));
}

std::optional<std::string> SaveGameStore::Decode(const std::string& stored,
                                                 std::string& why) const {
  if (encode_) return SaveRecordCodec::Decode(stored, password_, &why);
  if (!SaveRecordCodec::IsValidUtf8(stored)) {
    why = "not UTF-8";
    return std::nullopt;
  }
  if (!SaveRecordCodec::IsJson(stored)) {
    why = "not JSON";
    return std::nullopt;
  }
  return stored;
}

std::optional<std::string> SaveGameStore::Encode(std::string_view json, std::string& why) const {
  if (encode_) return SaveRecordCodec::Encode(json, password_, &why);
  return std::string(json);
}

void SaveGameStore::SetAside(const std::string& path, std::string_view id,
                             std::string_view why) const {
  const std::string base = path + std::string(kUnreadableSuffix) + UtcStamp();
  std::string target = base;
  for (int n = 1; IsRegularFile(target); ++n) target = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    Debug::LogError("save record " + Quoted(id) + ": " + path + " is unreadable (" +
                    std::string(why) + ") and could not be moved aside: " + ErrnoText());
    return;
  }
  SyncFolder(folder_);
  Debug::LogError("save record " + Quoted(id) + ": " + path + " is unreadable (" +
                  std::string(why) + "); kept as " + target);
}

std::optional<std::string> SaveGameStore::LoadText(std::string_view id, const TextCheck& check) {
  if (!IsValidId(id)) {
    Debug::LogError("save record " + Quoted(id) + ": not a valid identifier");
    return std::nullopt;
  }
  const std::string path = PathOf(id);
  const std::string backup = path + std::string(kBackupSuffix);
  bool anyStored = false;
  for (const std::string* candidate : {&path, &backup}) {
    if (!IsRegularFile(*candidate)) continue;
    anyStored = true;
    std::string why;
    auto stored = ReadWholeFile(*candidate, why);
    std::optional<std::string> text;
    if (stored) text = Decode(*stored, why);
    if (text && check && !check(*text, why)) text.reset();
    if (!text) {
      SetAside(*candidate, id, why);
      continue;
    }
    if (candidate == &backup) {
      // Put the good copy back in place so the next load and save see it.
      std::string writeWhy;
      if (WriteFileAtomically(folder_, path, *stored, writeWhy)) {
        Debug::LogWarning("save record " + Quoted(id) + ": restored from its backup " + backup);
      } else {
        Debug::LogError("save record " + Quoted(id) + ": loaded from its backup " + backup +
                        " but could not restore it: " + writeWhy);
      }
    }
    return text;
  }
  if (anyStored) {
    Debug::LogError("save record " + Quoted(id) +
                    ": neither the record nor its backup is readable; using the default record");
  }
  return std::nullopt;
}

bool SaveGameStore::RefuseUnserialisable(std::string_view id, std::string_view why) {
  Debug::LogError("save record " + Quoted(id) + ": cannot be written as JSON (" + std::string(why) +
                  "); nothing saved");
  return false;
}

bool SaveGameStore::SaveText(std::string_view id, std::string_view json) {
  if (!IsValidId(id)) {
    Debug::LogError("save record " + Quoted(id) + ": not a valid identifier; nothing saved");
    return false;
  }
  if (!SaveRecordCodec::IsValidUtf8(json) || !SaveRecordCodec::IsJson(json)) {
    Debug::LogError("save record " + Quoted(id) + ": refusing to store text that is not JSON");
    return false;
  }
  const std::string path = PathOf(id);
  std::string why;
  const auto content = Encode(json, why);
  if (!content)
    return SaveFailed(path, "save record " + Quoted(id) + ": cannot encode (" + why +
                              "); nothing saved");
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec)
    return SaveFailed(path, "save record " + Quoted(id) + ": cannot create folder " + folder_ +
                              ": " + ec.message());

  if (IsRegularFile(path)) {
    // Only a record that still reads back is worth keeping as the backup; an
    // unreadable one is moved aside rather than overwritten.
    auto previous = ReadWholeFile(path, why);
    if (previous && Decode(*previous, why)) {
      std::string backupWhy;
      if (!WriteFileAtomically(folder_, path + std::string(kBackupSuffix), *previous, backupWhy)) {
        FailuresOf(path + std::string(kBackupSuffix)).Write(LogLevel::Warning,
                             "save record " + Quoted(id) + ": backup not updated: " + backupWhy);
      }
    } else {
      SetAside(path, id, why);
    }
  }
  if (!WriteFileAtomically(folder_, path, *content, why))
    return SaveFailed(path, "save record " + Quoted(id) + ": not saved: " + why);
  if (int failed = FailuresOf(path).Reset(); failed > 0)
    Debug::Log("save record " + Quoted(id) + ": saved again after " + std::to_string(failed) +
               " failed attempts");
  return true;
}

}  // namespace orv
