#include "modes/icon_glow_effect.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tweens.h"

namespace orv {

void IconGlowEffect::OnEnable() {
  if (Random::Range(0, 2) == 1) StartCoroutine(Glow());
}

void IconGlowEffect::OnDisable() {
  StopAllCoroutines();
  Tween::Cancel(gameObject());
  SetAlpha(0);
}

void IconGlowEffect::SetAlpha(float a) {
  if (auto* g = GetComponent<Graphic>()) g->color.a = a;
}

Routine IconGlowEffect::Glow() {
  co_await WaitForSeconds(startingDelay);
  for (int i = 0; i < effectCount; ++i) {
    Ref<GameObject> self(gameObject());
    UiTween::Alpha(gameObject(), 1, kFade).SetOnComplete([self] {
      if (GameObject* g = self.get()) UiTween::Alpha(g, 0, kFade);
    });
    co_await WaitForSeconds(nextEffectTime);
  }
}

}  // namespace orv
