#include "app/options.h"

#include <cstdlib>
#include <cstring>

namespace orv {

const char* Usage() {
  return "usage: orvane [--headless] [--data-dir DIR] [--scene N|NAME] [--frames N]\n"
         "              [--fixed-dt S] [--seed N] [--script FILE] [--dump FILE]\n"
         "              [--screenshot FILE] [--server HOST:PORT] [--size WxH]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
  Options o;
  auto fail = [error](const std::string& m) -> std::optional<Options> {
    if (error) *error = m;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)flag;
      return argv[++i];
    };
    auto number = [](const char* s, double* out) {
      if (!s || !*s) return false;
      char* end = nullptr;
      *out = std::strtod(s, &end);
      return end && *end == 0;
    };
    double d = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return fail("--scene needs a build index or a name");
      o.scene = v;
    } else if (a == "--frames") {
      if (!number(value("--frames"), &d) || d < 0)
        return fail("--frames needs a whole number >= 0");
      o.frames = static_cast<long>(d);
    } else if (a == "--fixed-dt") {
      if (!number(value("--fixed-dt"), &d) || d <= 0 || d > 1)
        return fail("--fixed-dt needs seconds in (0, 1]");
      o.fixedDt = d;
    } else if (a == "--seed") {
      if (!number(value("--seed"), &d) || d < 0) return fail("--seed needs a whole number >= 0");
      o.seed = static_cast<unsigned long long>(d);
      o.seedSet = true;
    } else if (a == "--script" || a == "--dump" || a == "--screenshot" || a == "--server") {
      const char* v = value(a.c_str());
      if (!v) return fail(a + " needs a value");
      if (a == "--script") o.script = v;
      if (a == "--dump") o.dump = v;
      if (a == "--screenshot") o.screenshot = v;
      if (a == "--server") o.server = v;
    } else if (a == "--size") {
      const char* v = value("--size");
      int w = 0, h = 0;
      if (!v || std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
        return fail("--size needs WxH, e.g. 1280x720");
      o.width = w;
      o.height = h;
    } else {
      return fail("unknown argument " + a);
    }
  }
  if (!o.server.empty() && o.server.find(':') == std::string::npos)
    return fail("--server needs HOST:PORT");
  return o;
}

}  // namespace orv
