#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace orv {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::finalColor() const {
  Color c = color;
  c.a *= EffectiveGroupAlpha(gameObject());
  return c;
}

bool Selectable::IsInteractable() const {
  return interactable && GroupsAllowInteraction(gameObject());
}

Color Selectable::currentTint() const {
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

}  // namespace orv
