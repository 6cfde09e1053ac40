#include "modes/disable.h"

#include "platform/core/game_object.h"

namespace orv {

void Disable::OnEnable() {
  StopCoroutine(wait_);
  wait_ = StartCoroutine(HideLater());
}

Routine Disable::HideLater() {
  co_await WaitForSeconds(kWait);
  gameObject()->SetActive(false);
}

}  // namespace orv
