#include "core/alpha_anim.h"

#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

namespace orv {

void AlphaAnim::OnEnable() {
  RectTransform* r = rect ? rect : GetComponent<RectTransform>();
  if (!r) return;
  UiTween::Alpha(r->gameObject(), 0.3f, 1.0f).SetLoopPingPong();
}

void AlphaAnim::OnDisable() {
  // Stops every running tween of the game, as the original effect did; the
  // screens that use it rely on nothing else animating at that moment.
  Tween::CancelAll();
  RectTransform* r = rect ? rect : GetComponent<RectTransform>();
  if (!r) return;
  if (auto* t = r->gameObject()->GetComponent<Text>()) t->color = Color::white();
}

}  // namespace orv
