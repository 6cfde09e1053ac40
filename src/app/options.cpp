#include "app/options.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace orv {

namespace {

std::optional<double> RealNumber(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "HOST:PORT" with a plain host name or IPv4 address and a port in 1..65535.
bool IsHostPort(std::string_view v) {
  size_t colon = v.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 253) return false;
  for (char c : v.substr(0, colon)) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return WholeNumber(v.substr(colon + 1), 1, 65535).has_value();
}

}  // namespace

const char* Usage() {
  return "usage: orvane [--headless] [--data-dir DIR] [--scene N|NAME] [--frames N]\n"
         "              [--fixed-dt S] [--seed N] [--script FILE] [--dump FILE]\n"
         "              [--screenshot FILE] [--server HOST:PORT] [--size WxH]\n";
}

std::optional<long long> WholeNumber(std::string_view text, long long lo, long long hi) {
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
  Options o;
  auto fail = [error](const std::string& m) -> std::optional<Options> {
    if (error) *error = m;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The flag's value; an empty one counts as missing, so a path flag can
    // never fall back to a default folder unnoticed.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc || !*argv[i + 1]) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v) return fail("--data-dir needs a folder");
      o.dataDir = *v;
    } else if (a == "--scene") {
      auto v = value();
      if (!v) return fail("--scene needs a build index or a name");
      o.scene = *v;
    } else if (a == "--frames") {
      auto v = value();
      auto n = v ? WholeNumber(*v, 0, LONG_MAX) : std::nullopt;
      if (!n)
        return fail("--frames needs a whole number from 0 to " + std::to_string(LONG_MAX) +
                    (v ? ", not \"" + std::string(*v) + "\"" : ""));
      o.frames = static_cast<long>(*n);
    } else if (a == "--fixed-dt") {
      auto v = value();
      auto d = v ? RealNumber(*v) : std::nullopt;
      if (!d || *d <= 0 || *d > 1)
        return fail("--fixed-dt needs seconds in (0, 1]" +
                    (v ? std::string(", not \"") + std::string(*v) + "\"" : ""));
      o.fixedDt = *d;
    } else if (a == "--seed") {
      auto v = value();
      unsigned long long s = 0;
      bool ok = false;
      if (v) {
        const char* end = v->data() + v->size();
        auto [ptr, ec] = std::from_chars(v->data(), end, s);
        ok = ec == std::errc() && ptr == end;
      }
      if (!ok)
        return fail("--seed needs a whole number from 0 to " + std::to_string(ULLONG_MAX) +
                    (v ? ", not \"" + std::string(*v) + "\"" : ""));
      o.seed = s;
      o.seedSet = true;
    } else if (a == "--script" || a == "--dump" || a == "--screenshot") {
      auto v = value();
      if (!v) return fail(a + " needs a file path");
      if (a == "--script") o.script = *v;
      if (a == "--dump") o.dump = *v;
      if (a == "--screenshot") o.screenshot = *v;
    } else if (a == "--server") {
      auto v = value();
      if (!v || !IsHostPort(*v))
        return fail("--server needs HOST:PORT with a port from 1 to 65535" +
                    (v ? ", not \"" + std::string(*v) + "\"" : ""));
      o.server = *v;
    } else if (a == "--size") {
      auto v = value();
      size_t x = v ? v->find('x') : std::string_view::npos;
      auto w = x != std::string_view::npos ? WholeNumber(v->substr(0, x), 64, 8192) : std::nullopt;
      auto h = x != std::string_view::npos ? WholeNumber(v->substr(x + 1), 64, 8192) : std::nullopt;
      if (!w || !h) return fail("--size needs WxH with sides from 64 to 8192, e.g. 1280x720");
      o.width = static_cast<int>(*w);
      o.height = static_cast<int>(*h);
    } else {
      return fail("unknown argument " + a);
    }
  }
  return o;
}

}  // namespace orv
