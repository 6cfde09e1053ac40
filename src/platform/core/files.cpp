#include "platform/core/files.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/debug.h"

namespace orv {

namespace fs = std::filesystem;

std::optional<std::string> Files::ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<std::string> Files::ReadAll(const std::string& path, size_t maxBytes,
                                          std::string* why) {
  auto fail = [why](std::string m) -> std::optional<std::string> {
    if (why) *why = std::move(m);
    return std::nullopt;
  };
  // Only a regular file has an end; a pipe or a device could be read forever.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return fail("not a readable file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open it");
  std::string bytes;
  char buffer[16 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    if (bytes.size() > maxBytes)
      return fail("larger than " + std::to_string(maxBytes) + " bytes");
  }
  if (in.bad()) return fail("cannot read it");
  return bytes;
}

bool Files::WriteAtomic(const std::string& path, const std::string& bytes) {
  std::string why;
  if (WriteAtomic(path, bytes, &why)) return true;
  Debug::LogError(why);
  return false;
}

bool Files::WriteAtomic(const std::string& path, const std::string& bytes, std::string* why) {
  auto fail = [why](std::string m) {
    if (why) *why = std::move(m);
    return false;
  };
  std::string dir = Parent(path);
  if (!dir.empty()) CreateDirectories(dir);
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return fail("cannot write " + tmp);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::remove(tmp.c_str());
    return fail("writing " + tmp + " failed");
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    return fail("cannot replace " + path + ": " + ec.message());
  }
  return true;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::CreateDirectories(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return !ec;
}

bool Files::Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Files::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::string Files::Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return a.back() == '/' ? a + b : a + "/" + b;
}

std::string Files::Parent(const std::string& path) { return fs::path(path).parent_path().string(); }

}  // namespace orv
