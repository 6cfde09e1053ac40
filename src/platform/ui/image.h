#pragma once
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"
#include "platform/core/rect.h"

namespace orv {

class Texture;
class Sprite;


class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
  // 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Rounded corners in canvas units, drawn without a sprite (panels, buttons).
  float cornerRadius = 0;
};

// Shows a whole texture (a render texture's picture, say) with a UV rectangle.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace orv
