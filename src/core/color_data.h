#pragma once
// A colour table indexed by colour entry: one for body colours, one for
// window tints.
#include <vector>

#include "platform/core/math.h"

namespace orv {

struct ColorData {
  std::vector<Color> colors;
};

}  // namespace orv
