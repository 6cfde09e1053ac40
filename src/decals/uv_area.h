#pragma once
// One body area of the decal texture (the car's left side, top, right side).
// Rectangles are in units of the whole texture, x right and y down from its
// top-left corner: (x, y, width, height).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace orv {

class DecalLayer;

struct UVRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct UVArea {
  int id = 0;
  std::string name;
  UVRect rect;              // decals are clipped to it
  UVRect defaultDecalRect;  // where a new decal goes, and its size
  // Authored extras the decal system does not read.
  bool doubleColor = false;
  Color color1 = Color::black();
  Color color2 = Color::white();
  float smoothness = 0.9f;
  // In order of creation, not of drawing.
  std::vector<std::shared_ptr<DecalLayer>> layers;
};

}  // namespace orv
