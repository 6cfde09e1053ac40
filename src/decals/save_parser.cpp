#include "decals/save_parser.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace orv {

namespace {

std::string_view Value(std::string_view line) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view v = line.substr(eq + 1);
  size_t second = v.find('=');
  if (second != std::string_view::npos) v = v.substr(0, second);
  // A description written on another system may end its lines with "\r\n".
  while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.remove_suffix(1);
  return v;
}

std::string Pointed(std::string_view v) {
  std::string s(v);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

std::optional<float> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// `count` numbers joined by "*".
std::optional<std::vector<float>> Numbers(std::string_view line, size_t count) {
  std::string v = Pointed(Value(line));
  std::vector<float> out;
  std::string_view rest = v;
  for (size_t i = 0; i < count; ++i) {
    size_t star = rest.find('*');
    std::string_view part = rest.substr(0, star);
    auto n = Number(part);
    if (!n) return std::nullopt;
    out.push_back(*n);
    if (star == std::string_view::npos) {
      if (i + 1 < count) return std::nullopt;
      rest = {};
    } else {
      rest = rest.substr(star + 1);
    }
  }
  return out;
}

}  // namespace

std::string SaveParser::GetString(std::string_view line) { return std::string(Value(line)); }

std::optional<int> SaveParser::GetInt(std::string_view line) {
  std::string_view v = Value(line);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  int n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return n;
}

std::optional<bool> SaveParser::GetBool(std::string_view line) {
  auto n = GetInt(line);
  if (!n) return std::nullopt;
  return *n == 1;
}

std::optional<float> SaveParser::GetFloat(std::string_view line) {
  auto n = Numbers(line, 1);
  if (!n) return std::nullopt;
  return (*n)[0];
}

std::optional<Vector3> SaveParser::GetVector3(std::string_view line) {
  auto n = Numbers(line, 3);
  if (!n) return std::nullopt;
  return Vector3((*n)[0], (*n)[1], (*n)[2]);
}

std::optional<Color> SaveParser::GetColor(std::string_view line) {
  auto n = Numbers(line, 4);
  if (!n) return std::nullopt;
  return Color((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<float> SaveParser::GetFloatServer(std::string_view line) {
  return GetFloat(Pointed(line));
}
std::optional<Vector3> SaveParser::GetVector3Server(std::string_view line) {
  return GetVector3(Pointed(line));
}
std::optional<Color> SaveParser::GetColorServer(std::string_view line) {
  return GetColor(Pointed(line));
}

}  // namespace orv
