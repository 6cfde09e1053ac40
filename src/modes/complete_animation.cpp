#include "modes/complete_animation.h"

#include "platform/core/game_object.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/ui_tweens.h"

namespace orv {

void CompleteAnimation::Start() { StartCoroutine(Slide()); }

Routine CompleteAnimation::Slide() {
  const size_t n = slidingObjects.size();
  for (size_t i = 0; i < n; ++i) {
    if (RectTransform* r = slidingObjects[i].get()) {
      UiTween::MoveX(r, 0, kMove).SetEase(Ease::InBack);
      if (auto* source = GetComponent<AudioSource>(); source && slideClip)
        source->PlayOneShot(slideClip);
    }
    if (n >= 2 && i == n - 2)
      if (RectTransform* buttons = slidingObjects[n - 1].get())
        UiTween::MoveY(buttons, 0, kMove).SetEase(Ease::InBack).SetDelay(kEvery);
    co_await WaitForSeconds(kEvery);
  }
}

}  // namespace orv
