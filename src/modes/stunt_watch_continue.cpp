#include "modes/stunt_watch_continue.h"

#include "modes/game_manager_stunt.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace orv {

void StuntWatchContinue::Update() {
  Image* bar = img.get();
  if (time > 0 && bar) bar->fillAmount -= Time::deltaTime() / time;
  if (bar && bar->fillAmount <= 0) {
    time = 0;
    gameObject()->SetActive(false);
    if (GameManagerStunt* m = GameManagerStunt::instance.get()) m->WatchRewardedTimeFinished();
  }
}

void StuntWatchContinue::OnDisable() {
  if (Image* bar = img.get()) bar->fillAmount = 1;
  time = kCountdown;
  transform().SetLocalScale({1, 0, 1});
}

}  // namespace orv
