#include "modes/deactivate_star.h"

#include "platform/core/game_object.h"
#include "platform/core/tween.h"

namespace orv {

void DeactivateStar::OnEnable() { StartCoroutine(ShrinkLater()); }

Routine DeactivateStar::ShrinkLater() {
  co_await WaitForSeconds(kWait);
  Ref<GameObject> self(gameObject());
  Tween::Scale(gameObject(), {0, 0, 0}, kShrink).SetOnComplete([self] {
    if (GameObject* g = self.get()) g->SetActive(false);
  });
}

}  // namespace orv
