#include "modes/mission_complete_anim.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_tweens.h"
#include "settings/sound_manager.h"

namespace orv {

void MissionCompleteAnim::OnEnable() {
  constexpr float kMove = 0.3f;
  if (RectTransform* i = info.get()) {
    i->gameObject()->SetActive(true);
    UiTween::MoveY(i, 0, kMove).SetEase(Ease::InOutBack);
  }
  if (RectTransform* b = buttons.get()) {
    b->gameObject()->SetActive(true);
    UiTween::MoveY(b, 0, kMove).SetEase(Ease::InOutBack).SetDelay(time);
  }
  StartCoroutine(SlideSound());
}

Routine MissionCompleteAnim::SlideSound() {
  co_await WaitForSeconds(time);
  if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonSlide();
}

}  // namespace orv
