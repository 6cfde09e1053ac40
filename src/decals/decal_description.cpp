#include "decals/decal_description.h"

#include <algorithm>
#include <cmath>

#include "decals/save_parser.h"
#include "platform/core/debug.h"
#include "platform/core/format.h"

namespace orv {

namespace {

// Splits at line feeds without copying; the text after the last one is a
// line too when it is not empty.
class Lines {
 public:
  Lines(std::string_view text, size_t maxLength) : text_(text), maxLength_(maxLength) {}
  // False at the end of the text or at a line longer than allowed.
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++number_;
    if (line.size() > maxLength_) {
      tooLong_ = true;
      return false;
    }
    return true;
  }
  int number() const { return number_; }
  bool tooLong() const { return tooLong_; }

 private:
  std::string_view text_;
  size_t maxLength_;
  size_t pos_ = 0;
  int number_ = 0;
  bool tooLong_ = false;
};

struct Flavour {
  bool server = false;  // the readers for other players' text
};

bool Stop(const Lines& lines, const char* what) {
  Debug::LogWarning(std::string("decal description: ") +
                    (lines.tooLong() ? "line too long" : what) + " at line " +
                    std::to_string(lines.number()) + "; reading stops there");
  return false;
}

// Reads the eight lines of one layer.
bool ReadLayer(Lines& lines, const Flavour& f, DecalRecord& d) {
  std::string_view l;
  auto fl = [&](std::string_view s) {
    return f.server ? SaveParser::GetFloatServer(s) : SaveParser::GetFloat(s);
  };
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto g = SaveParser::GetInt(l);
  if (!g) return Stop(lines, "a category that is not a number");
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto p = f.server ? SaveParser::GetVector3Server(l) : SaveParser::GetVector3(l);
  if (!p) return Stop(lines, "a position that is not three numbers");
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto r = fl(l);
  if (!r) return Stop(lines, "a rotation that is not a number");
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto w = fl(l);
  if (!w) return Stop(lines, "a width that is not a number");
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto h = fl(l);
  if (!h) return Stop(lines, "a height that is not a number");
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto c = f.server ? SaveParser::GetColorServer(l) : SaveParser::GetColor(l);
  if (!c) return Stop(lines, "a tint that is not four numbers");
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto mirrored = SaveParser::GetBool(l);
  if (!mirrored) return Stop(lines, "a mirror flag that is not a number");
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto s = SaveParser::GetInt(l);
  if (!s) return Stop(lines, "an image that is not a number");
  d = DecalRecord{*g, *p, *r, *w, *h, *c, *mirrored, *s};
  return true;
}

std::string Joined(std::initializer_list<float> values) {
  std::string s;
  for (float v : values) {
    if (!s.empty()) s += '*';
    s += Format::Fixed(v, 3);
  }
  return s;
}

}  // namespace

std::string DecalDescription::Write(const std::vector<std::vector<DecalRecord>>& areas) {
  const std::string& sep = Format::locale().decimalSeparator;
  std::string out = "a=" + std::to_string(areas.size()) + "\n";
  for (const auto& area : areas) {
    out += "l=" + std::to_string(area.size()) + "\n";
    for (const DecalRecord& d : area) {
      out += "g=" + std::to_string(d.category) + "\n";
      out += "p=" + Joined({d.position.x, d.position.y, d.position.z}) + "\n";
      out += "r=" + Format::General(d.rotation, 7, sep) + "\n";
      out += "w=" + Format::General(d.width, 7, sep) + "\n";
      out += "h=" + Format::General(d.height, 7, sep) + "\n";
      out += "c=" + Joined({d.color.r, d.color.g, d.color.b, d.color.a}) + "\n";
      out += std::string("f=") + (d.flipped ? "1" : "0") + "\n";
      out += "s=" + std::to_string(d.image) + "\n";
    }
  }
  return out;
}

bool DecalDescription::ReadLocal(std::string_view text, int maxAreas, const Reading& reading) {
  Lines lines(text, std::string_view::npos);
  Flavour f;
  std::string_view l;
  if (!lines.Next(l)) return Stop(lines, "the description ends");
  auto count = SaveParser::GetInt(l);
  if (!count) return Stop(lines, "an area count that is not a number");
  const int areas = std::clamp(*count, 0, maxAreas);
  for (int a = 0; a < areas; ++a) {
    if (!lines.Next(l)) return Stop(lines, "the description ends");
    auto n = SaveParser::GetInt(l);
    if (!n || *n < 0) return Stop(lines, "a layer count that is not a number");
    if (reading.onArea) reading.onArea(a, *n);
    for (int i = 0; i < *n; ++i) {
      DecalRecord d;
      if (!ReadLayer(lines, f, d)) return false;
      if (reading.onLayer) reading.onLayer(a, d);
    }
  }
  return true;
}

std::vector<RemoteDecal> DecalDescription::ReadRemote(std::string_view text, bool* whole) {
  std::vector<RemoteDecal> out;
  if (whole) *whole = false;
  if (text.size() > kMaxTextLength) {
    Debug::LogWarning("decal description: " + std::to_string(text.size()) +
                      " bytes is more than a description can hold; the rest is ignored");
    text = text.substr(0, kMaxTextLength);
    whole = nullptr;  // cut short: never whole
  }
  Lines lines(text, kMaxLineLength);
  Flavour f{true};
  std::string_view l;
  if (!lines.Next(l)) {
    if (!text.empty()) Stop(lines, "the description ends");
    return out;
  }
  for (int a = 0; a < kRemoteAreas; ++a) {
    if (!lines.Next(l)) {
      Stop(lines, "the description ends");
      return out;
    }
    auto n = SaveParser::GetInt(l);
    if (!n || *n < 0) {
      Stop(lines, "a layer count that is not a number");
      return out;
    }
    const int take = std::min(*n, kMaxLayersPerArea);
    for (int i = 0; i < take; ++i) {
      DecalRecord d;
      if (!ReadLayer(lines, f, d)) return out;
      // Sizes and places past a few textures are never meant; keep the
      // numbers the GPU sees ordinary.
      auto bound = [](float v) { return std::clamp(v, -4.0f, 4.0f); };
      d.position = {bound(d.position.x), bound(d.position.y), std::clamp(d.position.z, 0.0f, 4.0f)};
      d.width = bound(d.width);
      d.height = bound(d.height);
      d.color = {std::clamp(d.color.r, 0.0f, 1.0f), std::clamp(d.color.g, 0.0f, 1.0f),
                 std::clamp(d.color.b, 0.0f, 1.0f), std::clamp(d.color.a, 0.0f, 1.0f)};
      out.push_back({a, d});
    }
    if (*n > kMaxLayersPerArea) {
      Debug::LogWarning("decal description: area " + std::to_string(a) + " claims " +
                        std::to_string(*n) + " layers, more than " +
                        std::to_string(kMaxLayersPerArea) + "; the rest is ignored");
      return out;
    }
  }
  if (whole) *whole = true;
  return out;
}

}  // namespace orv
