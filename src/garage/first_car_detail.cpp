#include "garage/first_car_detail.h"

#include <algorithm>

#include "core/save_manager.h"
#include "core/utils.h"
#include "garage/buy_something.h"
#include "garage/customize.h"
#include "garage/ui_manager.h"
#include "platform/core/debug.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"
#include "platform/sound/audio_source.h"

namespace orv {

bool FirstCarDetail::IsTurkish() { return PlayerPrefs::GetInt("language", 0) == 1; }

void FirstCarDetail::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void FirstCarDetail::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void FirstCarDetail::Start() {
  isSoldOut = false;
  list.clear();
  int pool = static_cast<int>(adverts.size());
  // Five different adverts; fewer only when fewer are authored.
  int shown = std::min(kShownAdverts, pool);
  for (int n = 0; n < shown; ++n) {
    int pick = Random::Range(0, pool);
    while (std::find(list.begin(), list.end(), pick) != list.end()) pick = Random::Range(0, pool);
    list.push_back(pick);
  }
  GameObject* parent = content.get();
  for (int pick : list) Instantiate(adverts[static_cast<size_t>(pick)], parent);
}

void FirstCarDetail::SetCarDetails(const FirstCarData& advert) {
  firstCarFeatures = FirstCarFeatures{};
  firstCarFeatures.model = advert.model;
  firstCarFeatures.year = advert.year;
  firstCarFeatures.fuelType = advert.fuelType;
  firstCarFeatures.km = advert.km;
  firstCarFeatures.hp = advert.hp;
  firstCarFeatures.cc = advert.cc;
  fcd = advert;
}

void FirstCarDetail::Back() {
  if (isSoldOut) return;
  if (RectTransform* d = details.get()) d->gameObject()->SetActive(false);
}

void FirstCarDetail::BuyThis() {
  if (isSoldOut) return;
  isSoldOut = true;
  if (GameObject* t = titleObj.get()) t->SetActive(false);
  if (GameObject* s = scrollObj.get()) s->SetActive(false);

  if (GameObject* stamp = (IsTurkish() ? soldTR : soldEN).get()) {
    Tween::Scale(stamp, {1, 1, 1}, 0.5f).SetEase(Ease::OutBounce);
    stamp->SetActive(true);
    if (AudioSource* sound = stamp->GetComponent<AudioSource>()) sound->Play();
  }

  if (SaveManager* save = SaveManager::instance.get()) save->SaveFirstCarDetails(firstCarFeatures);
  if (Customize* garage = Customize::instance.get()) {
    garage->SetFirstCarDetails(fcd);
  } else {
    // No garage car to dress (a menu without the garage): the grant itself
    // must not be lost.
    Debug::LogWarning("First car: no garage controller; granting the parts without dressing");
    const std::pair<CarParts, int> parts[] = {
        {CarParts::SPOILER, fcd.spoilerIndex}, {CarParts::CAR_COLOR, fcd.colorIndex},
        {CarParts::RIM, fcd.rimIndex},         {CarParts::STICKER, fcd.stickerIndex},
        {CarParts::HOOD, fcd.hoodIndex},       {CarParts::EXHAUST, fcd.exhaustIndex},
        {CarParts::BAGGAGE, fcd.baggageIndex}, {CarParts::WINDOW_COLOR, fcd.windowColorIndex},
        {CarParts::GRILL, fcd.grillIndex}};
    for (auto [kind, n] : parts)
      if (n != 0) GetFreeSomething(kind, 0, n);
    if (SaveManager* save = SaveManager::instance.get()) save->SaveCars();
  }
  StartCoroutine(CloseLater());
  PlayerPrefs::SetInt("firstCar", 1);
}

Routine FirstCarDetail::CloseLater() {
  co_await WaitForSeconds(kCloseDelay);
  UIManager* ui = UIManager::instance.get();
  Utils::AlphaMenuOff(ui ? ui->blueBackground.get() : nullptr, details.get());
  // The screen has done its work once the fade is over.
  co_await WaitForSeconds(0.6);
  Destroy(gameObject());
}

void FirstCarDetail::RegisterOps() {
  Ops::Method<FirstCarDetail>("FirstCarDetail.Back", &FirstCarDetail::Back);
  Ops::Method<FirstCarDetail>("FirstCarDetail.BuyThis", &FirstCarDetail::BuyThis);
}

}  // namespace orv
