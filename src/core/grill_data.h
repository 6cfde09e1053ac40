#pragma once
// Grill templates by grill entry (the garage car shows grills by its own means).
#include <string>
#include <vector>

namespace orv {

struct GrillData {
  std::vector<std::string> grills;
};

}  // namespace orv
