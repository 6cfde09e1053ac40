#pragma once
// Base of everything the UI draws: a colour and whether pointers hit it.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

class Material;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // null: the default UI material

  RectTransform* rectTransform() const;
  // Colour with CanvasGroup alpha applied.
  Color finalColor() const;
};

}  // namespace orv
