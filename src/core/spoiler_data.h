#pragma once
// Spoiler templates by spoiler entry.
#include <string>
#include <vector>

namespace orv {

struct SpoilerData {
  std::vector<std::string> spoilers;
};

}  // namespace orv
