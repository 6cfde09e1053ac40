#include "promo/gift.h"

#include "core/save_manager.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"

namespace orv {

void Gift::Start() {
  for (int i = 0; i < static_cast<int>(kPrefs.size()); ++i)
    if (PlayerPrefs::GetInt(kPrefs[i]) != 0 && ticks[i]) ticks[i]->SetActive(true);
}

void Gift::Visit(int i, const std::string& url) {
  const bool firstVisit = PlayerPrefs::GetInt(kPrefs[i]) == 0;
  if (!url.empty()) Application::OpenURL(url);
  if (!firstVisit) return;
  // Marked at once, so a second press while the gift is on its way pays nothing.
  PlayerPrefs::SetInt(kPrefs[i], 1);
  StartCoroutine(PayLater(i));
}

Routine Gift::PayLater(int i) {
  co_await WaitForSeconds(kRewardDelay);
  if (ticks[i]) ticks[i]->SetActive(true);
  if (SaveManager* save = SaveManager::instance.get()) {
    save->SetPlayerMoney(save->PlayerMoney() + kReward);
    save->SaveGameData();
  }
}

void Gift::RegisterOps() {
  Ops::Method<Gift>("Gift.Facebook", &Gift::Facebook);
  Ops::Method<Gift>("Gift.Instagram", &Gift::Instagram);
  Ops::Method<Gift>("Gift.Youtube", &Gift::Youtube);
  Ops::Method<Gift>("Gift.Rate", &Gift::Rate);
}

}  // namespace orv
