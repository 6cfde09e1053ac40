#include "garage/locked_map.h"

#include <vector>

#include "ads/ads_manager.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "garage/pop_up_map_lock.h"
#include "garage/ui_manager.h"
#include "platform/core/debug.h"
#include "platform/core/format.h"
#include "platform/core/ops.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_tweens.h"

namespace orv {

namespace {
constexpr Color kShortColor{1.0f, 0.35f, 0.30f, 1};

RectTransform* PopUpRect() {
  UIManager* ui = UIManager::instance.get();
  return ui ? ui->buyMapPopUp.get() : nullptr;
}
RectTransform* Black() {
  UIManager* ui = UIManager::instance.get();
  return ui ? ui->blackBackground.get() : nullptr;
}
}  // namespace

bool LockedMap::Bought() const {
  SaveManager* save = SaveManager::instance.get();
  if (!save) return false;
  return mapType == Enums::FreeMaps::Airport ? save->isAirport : save->isCity;
}

void LockedMap::OnEnable() { Refresh(); }

void LockedMap::OnDisable() { RemoveAdHandlers(); }

void LockedMap::Refresh() {
  if (isRent) {
    gameObject()->SetActive(false);
    return;
  }
  price = mapType == Enums::FreeMaps::Airport ? prices.airportPrice : prices.cityPrice;
  if (!priceText) priceText = GetComponentInChildren<Text>(true);
  if (Text* t = priceText.get()) t->text = Format::N0(price);
  if (Bought()) gameObject()->SetActive(false);
}

void LockedMap::OnClickLock() {
  RectTransform* popUp = PopUpRect();
  if (!popUp) return;
  Utils::AlphaMenu(Black(), popUp, 0.8f);
  std::vector<Text*> texts = popUp->gameObject()->GetComponentsInChildren<Text>(true);
  if (texts.size() > 2) texts[2]->text = Format::N0(price);
  std::vector<Button*> buttons = popUp->gameObject()->GetComponentsInChildren<Button>(true);
  Ref<LockedMap> self(this);
  if (!buttons.empty()) {
    buttons[0]->onClick.RemoveAllListeners();
    buttons[0]->onClick.AddListener([self] {
      if (LockedMap* l = self.get()) l->Buy();
    });
  }
  if (buttons.size() > 1) {
    buttons[1]->onClick.RemoveAllListeners();
    buttons[1]->onClick.AddListener([self] {
      if (LockedMap* l = self.get()) l->Rent();
    });
  }
  if (auto* pop = popUp->GetComponent<PopUpMapLock>()) {
    pop->currentMap = mapType;
    pop->price = price;
    pop->mapLockObj = this;
  }
}

void LockedMap::ClosePopUp() { Utils::AlphaMenuOff(Black(), PopUpRect()); }

void LockedMap::Buy() {
  ClosePopUp();
  SaveManager* save = SaveManager::instance.get();
  if (!save) return;
  if (save->PlayerMoney() < price) {
    // Nothing is bought; the price on the lock flashes so the player sees why.
    if (Text* t = priceText.get()) {
      t->color = kShortColor;
      Utils::SimpleTextUp(t);
    }
    return;
  }
  if (mapType == Enums::FreeMaps::Airport)
    save->isAirport = true;
  else
    save->isCity = true;
  save->SetPlayerMoney(save->PlayerMoney() - price);
  save->SaveGameData();
  Refresh();
}

void LockedMap::Rent() {
  AdsManager::OnRewardedFailedAction.Add(this, &LockedMap::AdFailedToShow);
  AdsManager::OnRewardUserAction.Add(this, &LockedMap::AdFinished);
  if (AdsManager* ads = AdsManager::instance.get())
    ads->ShowRewardedAd();
  else
    AdsManager::OnRewardedFailedAction.Raise();  // no facade: the ad cannot show
}

void LockedMap::RemoveAdHandlers() {
  AdsManager::OnRewardedFailedAction.Remove(this, &LockedMap::AdFailedToShow);
  AdsManager::OnRewardUserAction.Remove(this, &LockedMap::AdFinished);
}

void LockedMap::AdFinished() {
  RemoveAdHandlers();
  ClosePopUp();
  isRent = true;
  Refresh();
}

void LockedMap::AdFailedToShow() {
  RemoveAdHandlers();
  ClosePopUp();
}

LockedMap* LockedMap::Of(Enums::FreeMaps map) {
  for (LockedMap* l : FindObjectsOfType<LockedMap>(true))
    if (l->mapType == map) return l;
  return nullptr;
}

void LockedMap::RegisterOps() {
  Ops::Register("LockedMap.OnClickLock", [](const OpArg& arg) {
    const auto map = static_cast<Enums::FreeMaps>(Ops::Convert<int>(arg));
    LockedMap* l = Of(map);
    if (l && l->isActiveAndEnabled())
      l->OnClickLock();
    else
      Debug::LogWarning("LockedMap.OnClickLock: that map is not locked");
  });
  auto onPopUpLock = [](void (LockedMap::*m)()) {
    return [m](const OpArg&) {
      RectTransform* popUp = PopUpRect();
      auto* pop = popUp ? popUp->GetComponent<PopUpMapLock>() : nullptr;
      if (LockedMap* l = pop ? pop->mapLockObj.get() : nullptr)
        (l->*m)();
      else
        Debug::LogWarning("LockedMap: the map pop-up is not open");
    };
  };
  Ops::Register("LockedMap.Buy", onPopUpLock(&LockedMap::Buy));
  Ops::Register("LockedMap.Rent", onPopUpLock(&LockedMap::Rent));
}

}  // namespace orv
