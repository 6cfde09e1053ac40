#pragma once
// Hood templates by hood entry.
#include <string>
#include <vector>

namespace orv {

struct HoodData {
  std::vector<std::string> hoods;
};

}  // namespace orv
