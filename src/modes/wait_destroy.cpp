#include "modes/wait_destroy.h"

#include "platform/core/engine.h"

namespace orv {

void WaitDestroy::Update() {
  Image* bar = videoBar.get();
  if (time > 0 && bar) bar->fillAmount -= Time::deltaTime() / time;
  if (bar && bar->fillAmount <= 0) {
    time = 0;
    gameObject()->SetActive(false);
    if (!filledAction.empty()) filledAction.Raise();
  }
}

void WaitDestroy::OnDisable() {
  if (Image* bar = videoBar.get()) bar->fillAmount = 1;
  time = kCountdown;
}

}  // namespace orv
