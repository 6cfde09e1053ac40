#include "garage/engine_sound_menu.h"

#include "ads/ads_manager.h"
#include "core/catalogue.h"
#include "core/save_manager.h"
#include "garage/customize.h"
#include "garage/rent_car_part.h"
#include "garage/rev_simulator.h"
#include "platform/core/debug.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"
#include "platform/core/transform.h"
#include "platform/sound/engine_sound_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace orv {

namespace {

CarDataSlots* Car0() {
  SaveManager* save = SaveManager::instance.get();
  if (!save || !save->carData || save->carData->carDatas.empty()) return nullptr;
  return &save->carData->carDatas[0];
}

void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void EngineSoundMenu::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void EngineSoundMenu::OnDestroy() {
  UnsubscribeRent();
  if (instance.get() == this) instance = nullptr;
}

void EngineSoundMenu::Start() {
  allChildren = gameObject()->GetComponentsInChildren<EngineSoundSource>(true);
  if (GameObject* g = gasPedalButton.get()) rev_ = g->GetComponent<RevSimulator>();
  for (EngineSoundSource* s : allChildren) s->synth().SetMaxCarSpeed(kMaxCarSpeed);
  if (rentButton) rentButton->onClick.AddListener([this] { RentES(); });
  if (buyButton) buyButton->onClick.AddListener([this] { BuyES(); });
  if (CarDataSlots* car = Car0()) {
    for (int i = 0; i < static_cast<int>(allChildren.size()); ++i) {
      if (!Owned(i)) continue;
      if (i < static_cast<int>(carSoundLocks.size())) Show(carSoundLocks[i], false);
      if (i < static_cast<int>(carSoundTicks.size())) Show(carSoundTicks[i], true);
    }
    currentSoundpackID = car->es;
  }
  ChangeCarSound(currentSoundpackID);
}

bool EngineSoundMenu::Owned(int a) const {
  CarDataSlots* car = Car0();
  bool owned = car && a >= 0 && a < static_cast<int>(car->engineSounds.size()) &&
               car->engineSounds[a];
  return owned || RentCarPart::IsRented(CarParts::ENGINE_SOUND, a);
}

int EngineSoundMenu::Price(int a) const {
  const Customize* c = Customize::instance.get();
  if (!c) return 0;
  const std::vector<int>& prices = c->Data().priceData.engineSoundPrices;
  return a >= 0 && a < static_cast<int>(prices.size()) ? prices[a] : 0;
}

void EngineSoundMenu::SetBuyRentActive(bool active) {
  if (rentButton) rentButton->gameObject()->SetActive(active);
  if (buyButton) buyButton->gameObject()->SetActive(active);
  if (priceText) priceText->gameObject()->SetActive(active);
}

void EngineSoundMenu::ShowOwned(int a) {
  SetBuyRentActive(false);
  for (const Ref<GameObject>& t : carSoundTicks) Show(t, false);
  if (a < static_cast<int>(carSoundLocks.size())) Show(carSoundLocks[a], false);
  if (a < static_cast<int>(carSoundTicks.size())) Show(carSoundTicks[a], true);
}

void EngineSoundMenu::ChangeCarSound(int a) {
  if (a < 0 || a >= static_cast<int>(allChildren.size())) a = 0;
  currentSoundpackID = a;
  for (int i = 0; i < static_cast<int>(allChildren.size()); ++i) allChildren[i]->SetEnabled(i == a);
  for (int i = 0; i < static_cast<int>(carSoundButtons.size()); ++i)
    if (carSoundButtons[i]) carSoundButtons[i]->color = i == a ? kSelectedColor : Color::white();
  if (Owned(a)) {
    // Fitted in memory; the per-car record carries it at its next save.
    if (CarDataSlots* car = Car0()) car->es = a;
    ShowOwned(a);
  } else {
    SetBuyRentActive(true);
    if (priceText) priceText->text = Format::N0(Price(a));
  }
}

void EngineSoundMenu::Update() {
  if (currentSoundpackID < 0 || currentSoundpackID >= static_cast<int>(allChildren.size())) return;
  EngineSoundSynth& synth = allChildren[currentSoundpackID]->synth();
  float revs = rev_ ? rev_->currentRevs : 800;
  synth.SetPitchMultiplier(1);
  synth.SetAggressiveness(0.3f);
  synth.SetCurrentRevs(revs);
  synth.SetCurrentCarSpeed(5);
  synth.SetGasPedal(rev_ && rev_->gasPedalPressed);
  if (rpmSlider) rpmSlider->SetValue(revs, false);
  if (RPMNeedle) {
    Vector3 e = RPMNeedle->eulerAngles();
    RPMNeedle->SetEulerAngles({e.x, e.y, -(revs / 40.0f)});
  }
}

void EngineSoundMenu::UpdateGasPedal(bool toggle) {
  if (rev_) rev_->pedalLatched = toggle;
}

void EngineSoundMenu::BuyES() {
  SaveManager* save = SaveManager::instance.get();
  CarDataSlots* car = Car0();
  if (!save || !car) return;
  int price = Price(currentSoundpackID);
  if (save->PlayerMoney() < price) return;
  save->SetPlayerMoney(save->PlayerMoney() - price);
  if (currentSoundpackID < static_cast<int>(car->engineSounds.size()))
    car->engineSounds[currentSoundpackID] = true;
  car->es = currentSoundpackID;
  save->SaveCars();
  save->SaveGameData();
  ShowOwned(currentSoundpackID);
}

void EngineSoundMenu::RentES() {
  RentCarPart::Ensure();
  UnsubscribeRent();
  AdsManager::OnRewardedFailedAction.Add(this, &EngineSoundMenu::OnRentFailed);
  AdsManager::OnRewardUserAction.Add(this, &EngineSoundMenu::OnRentGranted);
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->ShowRewardedAd();
  } else {
    Debug::Log("Engine sounds: no ad service for the rent");
    OnRentFailed();
  }
}

void EngineSoundMenu::UnsubscribeRent() {
  AdsManager::OnRewardedFailedAction.Remove(this, &EngineSoundMenu::OnRentFailed);
  AdsManager::OnRewardUserAction.Remove(this, &EngineSoundMenu::OnRentGranted);
}

void EngineSoundMenu::OnRentFailed() {
  Debug::Log("ad failed in ENGINE SOUND");
  UnsubscribeRent();
}

void EngineSoundMenu::OnRentGranted() {
  Debug::Log("ad successfully finished ENGINE SOUND");
  UnsubscribeRent();
  SetBuyRentActive(false);
  if (RentCarPart::instance) RentCarPart::Add(CarParts::ENGINE_SOUND, currentSoundpackID);
  ShowOwned(currentSoundpackID);
  // Fitted for this visit only: nothing is saved.
  if (CarDataSlots* car = Car0()) car->es = currentSoundpackID;
}

void EngineSoundMenu::RegisterOps() {
  Ops::Method<EngineSoundMenu>("EngineSoundMenu.ChangeCarSound", &EngineSoundMenu::ChangeCarSound);
  Ops::Method<EngineSoundMenu>("EngineSoundMenu.RentES", &EngineSoundMenu::RentES);
  Ops::Method<EngineSoundMenu>("EngineSoundMenu.BuyES", &EngineSoundMenu::BuyES);
  Ops::Method<EngineSoundMenu>("EngineSoundMenu.UpdateGasPedal", &EngineSoundMenu::UpdateGasPedal);
}

}  // namespace orv
