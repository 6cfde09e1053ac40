#include "modes/go_on.h"

#include <vector>

#include "core/utils.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"

namespace orv {

void GoOn::OnEnable() {
  if (!img) {
    std::vector<Image*> images = gameObject()->GetComponentsInChildren<Image>(true);
    if (images.size() > 1) img = images[1];
  }
  Utils::ScaleUp(gameObject());
}

void GoOn::Update() {
  Image* bar = img.get();
  if (time <= 0 || !bar) return;
  bar->fillAmount -= Time::deltaTime() / time;
  if (bar->fillAmount <= 0) {
    time = 0;
    gameObject()->SetActive(false);
  }
}

void GoOn::OnDisable() {
  if (Image* bar = img.get()) bar->fillAmount = 1;
  time = kTime;
  transform().SetLocalScale({1, 1, 1});
}

void GoOn::Yes() { gameObject()->SetActive(false); }
void GoOn::No() { gameObject()->SetActive(false); }

void GoOn::RegisterOps() {
  Ops::Method<GoOn>("GoOn.Yes", &GoOn::Yes);
  Ops::Method<GoOn>("GoOn.No", &GoOn::No);
}

}  // namespace orv
