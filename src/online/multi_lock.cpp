#include "online/multi_lock.h"

#include "ads/ads_manager.h"
#include "core/utils.h"
#include "garage/ui_manager.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"
#include "settings/sound_manager.h"

namespace orv {

namespace {
void ButtonSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonSound();
}
}  // namespace

void MultiLock::Start() {
  if (isOpened) gameObject()->SetActive(false);
}

void MultiLock::OnDestroy() { Unsubscribe(); }

void MultiLock::OpenPopUp() {
  ButtonSound();
  if (UIManager* ui = UIManager::instance.get())
    Utils::AlphaMenu(ui->blackBackground, ui->multiLock, 0.8f);
}

void MultiLock::ClosePopUp() {
  if (UIManager* ui = UIManager::instance.get())
    Utils::AlphaMenuOff(ui->blackBackground, ui->multiLock);
}

void MultiLock::Watch() {
  ClosePopUp();
  Unsubscribe();
  AdsManager::OnRewardUserAction.Add(this, &MultiLock::OnRewarded);
  AdsManager::OnRewardedFailedAction.Add(this, &MultiLock::OnFailed);
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->ShowRewardedAd();
  } else {
    Debug::Log("online lock: no ad service");
    OnFailed();
  }
}

void MultiLock::Close() {
  ButtonSound();
  ClosePopUp();
}

void MultiLock::Unsubscribe() {
  AdsManager::OnRewardUserAction.Remove(this, &MultiLock::OnRewarded);
  AdsManager::OnRewardedFailedAction.Remove(this, &MultiLock::OnFailed);
}

void MultiLock::OnRewarded() {
  Debug::Log("online lock: opened by a rewarded ad");
  Unsubscribe();
  isOpened = true;
  gameObject()->SetActive(false);
}

void MultiLock::OnFailed() {
  // No ad to show is not the player's fault: open for this visit only.
  Debug::Log("online lock: no rewarded ad; open for this visit");
  Unsubscribe();
  gameObject()->SetActive(false);
}

void MultiLock::RegisterOps() {
  Ops::Method<MultiLock>("MultiLock.OpenPopUp", &MultiLock::OpenPopUp);
  Ops::Method<MultiLock>("MultiLock.Watch", &MultiLock::Watch);
  Ops::Method<MultiLock>("MultiLock.Close", &MultiLock::Close);
}

}  // namespace orv
