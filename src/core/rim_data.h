#pragma once
// Rim templates by rim entry (one wheel rim each).
#include <string>
#include <vector>

namespace orv {

struct RimData {
  std::vector<std::string> rims;
};

}  // namespace orv
