#pragma once
// The sticker pictures, painted in code: wide strips that run along the car's
// sides (the left and right sides show the same picture).
#include <memory>
#include <string>

#include "platform/render/texture2d.h"

namespace orv {

// Null for a name that has no picture.
std::shared_ptr<Texture2D> PaintSticker(const std::string& name);

}  // namespace orv
