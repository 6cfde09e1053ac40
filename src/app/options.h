#pragma once
// Command-line options of the game binary.
#include <optional>
#include <string>
#include <string_view>

namespace orv {

struct Options {
  bool headless = false;
  std::string dataDir;
  std::string scene;   // index or name; empty: 0
  long frames = -1;    // -1: until quit (or the script ends)
  double fixedDt = 0;  // > 0: every frame lasts exactly this long
  unsigned long long seed = 1;
  bool seedSet = false;
  std::string script;
  std::string dump;
  std::string screenshot;
  std::string server;  // host:port
  int width = 1280, height = 720;
  bool help = false;
};

// Parses argv; on a bad argument returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error);
const char* Usage();

// The whole of `text` as a decimal whole number in [lo, hi]; nullopt for
// anything else (signs other than a leading '-', fractions, exponents, spaces,
// out-of-range values).
std::optional<long long> WholeNumber(std::string_view text, long long lo, long long hi);

}  // namespace orv
