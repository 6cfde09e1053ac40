#pragma once
// Exhaust templates by exhaust entry.
#include <string>
#include <vector>

namespace orv {

struct ExhaustData {
  std::vector<std::string> exhausts;
};

}  // namespace orv
