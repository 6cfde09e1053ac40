#include "core/image_anim.h"

#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui_tweens.h"

namespace orv {

void ImageAnim::OnEnable() {
  RectTransform* r = rect ? rect : GetComponent<RectTransform>();
  if (!r) return;
  r->anchoredPosition = {originalX, r->anchoredPosition.y};
  UiTween::MoveX(r, to, 0.5f).SetLoopPingPong();
}

}  // namespace orv
