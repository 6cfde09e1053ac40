#include "modes/stunt_cp_info.h"

#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace orv {

void StuntCpInfo::OnEnable() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  Tween::Cancel(gameObject());
  Ref<GameObject> self(gameObject());
  UiTween::MoveY(rect, kShownY, kSlideSeconds).SetEase(Ease::InOutBack);
  UiTween::MoveY(rect, kHiddenY, kSlideSeconds)
      .SetEase(Ease::InOutBack)
      .SetDelay(kSlideSeconds + kStaySeconds)
      .SetOnComplete([self] {
        if (GameObject* go = self.get()) go->SetActive(false);
      });
}

}  // namespace orv
