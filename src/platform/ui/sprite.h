#pragma once
// A picture or part of one for UI images: a texture, the pixel rectangle used
// and the border kept unscaled when the image is sliced.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace orv {

class Texture2D;

struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;         // pixels inside the texture
  Vector4 border{};  // left, bottom, right, top in pixels
  float pixelsPerUnit = 1;
};

}  // namespace orv
