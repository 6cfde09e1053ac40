// Customize: start, selection, buying, renting, the first-car grant and the
// named operations. The dressing itself is in customize_dressing.cpp.
#include "garage/customize.h"

#include <string>
#include <utility>

#include "ads/ads_manager.h"
#include "core/catalogue.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "garage/buy_something.h"
#include "garage/menu_car.h"
#include "garage/rent_car_part.h"
#include "garage/ui_manager.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/ops.h"

namespace orv {

namespace {

UIManager* UI() { return UIManager::instance.get(); }

void SetBuyPartActive(bool on) {
  if (UIManager* ui = UI(); ui && ui->buyPart) ui->buyPart->gameObject()->SetActive(on);
}

CarDataSlots* Slots(int carIndex) {
  CarData& data = SaveManager::LiveCarData();
  if (carIndex < 0 || static_cast<size_t>(carIndex) >= data.carDatas.size()) return nullptr;
  return &data.carDatas[static_cast<size_t>(carIndex)];
}

const char* KindName(CarParts kind) {
  static const char* const names[kCarPartKinds] = {
      "SPOILER", "CAR_COLOR", "RIM",          "STICKER", "HOOD",
      "EXHAUST", "BAGGAGE",   "WINDOW_COLOR", "GRILL",   "ENGINE_SOUND"};
  int k = static_cast<int>(kind);
  return k >= 0 && k < kCarPartKinds ? names[k] : "UNKNOWN";
}

}  // namespace

// ---- lifecycle -----------------------------------------------------------------------

void Customize::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void Customize::OnDestroy() { UnsubscribeRent(); }

void Customize::Start() {
  SaveManager* save = SaveManager::instance.get();
  carIndex = save ? save->OwnedCarIndex() : 0;
  if (cars.empty())
    for (MenuCar* m : FindObjectsOfType<MenuCar>(true)) cars.emplace_back(m->gameObject());
  if (carIndex >= 0 && static_cast<size_t>(carIndex) < cars.size() && cars[carIndex])
    cars[carIndex]->SetActive(true);

  spoilerIndex = carColorIndex = rimIndex = stickerIndex = hoodIndex = exhaustIndex = baggageIndex =
      windowColorIndex = 0;
  menuCars.clear();
  for (const Ref<GameObject>& car : cars)
    menuCars.emplace_back(car ? car->GetComponent<MenuCar>() : nullptr);
  PrepareCopies();

  // The suspension and camber sliders take their stored values from the
  // garage's adjustments component, which also owns their change handlers.
  // Setting the money to itself refreshes the label without the animation.
  if (save) save->SetPlayerMoney(save->PlayerMoney());
  SetCurrentCarOnly();
}

const Catalogue& Customize::Data() const { return catalogue ? *catalogue : Catalogue::Get(); }

MenuCar* Customize::Car() const {
  if (carIndex < 0 || static_cast<size_t>(carIndex) >= menuCars.size()) return nullptr;
  return menuCars[static_cast<size_t>(carIndex)].get();
}

// ---- selection -----------------------------------------------------------------------

void Customize::Select(CarParts kind, int i) {
  if (kind == CarParts::BAGGAGE) OpenBaggageLid();
  Handle(kind, i);
  SaveManager* save = SaveManager::instance.get();
  bool owned = save ? save->IsOwned(kind, carIndex, i)
                    : Slots(carIndex) && Slots(carIndex)->IsOwned(kind, i);
  if (owned || RentCarPart::IsRented(carParts, i)) {
    if (CarDataSlots* s = Slots(carIndex)) s->fitted(kind) = i;
    SetBuyPartActive(false);
    return;
  }
  currentPartIndex = i;
  currentPartPrice = Data().priceData.PriceOf(kind, i);
  SetBuyPartActive(true);
  if (UIManager* ui = UI(); ui && ui->buyPartPrice)
    ui->buyPartPrice->text = Format::N0(currentPartPrice);
}

void Customize::SelectSpoiler(int i) { Select(CarParts::SPOILER, i); }
void Customize::SelectCarColor(int i) { Select(CarParts::CAR_COLOR, i); }
void Customize::SelectRim(int i) { Select(CarParts::RIM, i); }
void Customize::SelectSticker(int i) { Select(CarParts::STICKER, i); }
void Customize::SelectHood(int i) { Select(CarParts::HOOD, i); }
void Customize::SelectExhaust(int i) { Select(CarParts::EXHAUST, i); }
void Customize::SelectBaggage(int i) { Select(CarParts::BAGGAGE, i); }
void Customize::SelectWindowColor(int i) { Select(CarParts::WINDOW_COLOR, i); }
void Customize::SelectGrill(int i) { Select(CarParts::GRILL, i); }

// ---- buying --------------------------------------------------------------------------

void Customize::BuyCarPart() {
  UIManager* ui = UI();
  if (!ui) return;
  SaveManager* save = SaveManager::instance.get();
  bool enough = save && save->PlayerMoney() >= currentPartPrice;
  Utils::AlphaMenu(ui->blackBackground, enough ? ui->buyPopUp : ui->notEnoughPopUp, 0.8f);
}

void Customize::BuyYes() {
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blackBackground, ui->buyPopUp);
  SetBuyPartActive(false);
  BuySomething(carParts, carIndex, currentPartPrice, currentPartIndex);
  if (!OnPartLockAction.empty()) OnPartLockAction.Raise(carParts, currentPartIndex);
}

void Customize::BuyCancel() {
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blackBackground, ui->buyPopUp);
}

// ---- renting -------------------------------------------------------------------------

void Customize::RentPart() {
  RentCarPart::Ensure();
  UnsubscribeRent();
  AdsManager::OnRewardedFailedAction.Add(this, &Customize::OnRentFailed);
  AdsManager::OnRewardUserAction.Add(this, &Customize::OnRentGranted);
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->ShowRewardedAd();
  } else {
    Debug::Log("Garage: no ad service for the rent");
    OnRentFailed();
  }
}

void Customize::UnsubscribeRent() {
  AdsManager::OnRewardedFailedAction.Remove(this, &Customize::OnRentFailed);
  AdsManager::OnRewardUserAction.Remove(this, &Customize::OnRentGranted);
}

void Customize::OnRentFailed() {
  Debug::Log(std::string("ad failed in CUSTOMIZE: ") + KindName(carParts));
  UnsubscribeRent();
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blackBackground, ui->buyMapPopUp);
}

void Customize::OnRentGranted() {
  Debug::Log(std::string("ad successfully finished CUSTOMIZE: ") + KindName(carParts));
  UnsubscribeRent();
  if (UIManager* ui = UI()) Utils::AlphaMenuOff(ui->blackBackground, ui->buyMapPopUp);
  SetBuyPartActive(false);
  RentCarPart::Add(carParts, currentPartIndex);
  OnPartLockAction.Raise(carParts, currentPartIndex);
  // Fitted but not owned: the record is written when the customise panel is
  // left, and the next menu visit puts the stock entry back.
  if (CarDataSlots* s = Slots(carIndex); s && IsDressingKind(carParts))
    s->fitted(carParts) = currentPartIndex;
}

// ---- the first car -------------------------------------------------------------------

void Customize::SetFirstCarDetails(const FirstCarData& advert) {
  const std::pair<CarParts, int> parts[] = {
      {CarParts::SPOILER, advert.spoilerIndex}, {CarParts::CAR_COLOR, advert.colorIndex},
      {CarParts::RIM, advert.rimIndex},         {CarParts::STICKER, advert.stickerIndex},
      {CarParts::HOOD, advert.hoodIndex},       {CarParts::EXHAUST, advert.exhaustIndex},
      {CarParts::BAGGAGE, advert.baggageIndex}, {CarParts::WINDOW_COLOR, advert.windowColorIndex},
      {CarParts::GRILL, advert.grillIndex},
  };
  for (auto [kind, n] : parts) {
    Handle(kind, n);
    if (n != 0) {
      GetFreeSomething(kind, carIndex, n);
      OnPartLockAction.Raise(kind, n);
    }
  }
  if (SaveManager* save = SaveManager::instance.get()) save->SaveCars();
}

// ---- operations ----------------------------------------------------------------------

void Customize::RegisterOps() {
  const std::pair<const char*, void (Customize::*)(int)> withEntry[] = {
      {"Customize.SelectSpoiler", &Customize::SelectSpoiler},
      {"Customize.SelectCarColor", &Customize::SelectCarColor},
      {"Customize.SelectRim", &Customize::SelectRim},
      {"Customize.SelectSticker", &Customize::SelectSticker},
      {"Customize.SelectHood", &Customize::SelectHood},
      {"Customize.SelectExhaust", &Customize::SelectExhaust},
      {"Customize.SelectBaggage", &Customize::SelectBaggage},
      {"Customize.SelectWindowColor", &Customize::SelectWindowColor},
      {"Customize.SelectGrill", &Customize::SelectGrill},
  };
  for (const auto& [name, fn] : withEntry) Ops::Method<Customize>(name, fn);
  const std::pair<const char*, void (Customize::*)()> plain[] = {
      {"Customize.BuyCarPart", &Customize::BuyCarPart},
      {"Customize.BuyYes", &Customize::BuyYes},
      {"Customize.BuyCancel", &Customize::BuyCancel},
      {"Customize.RentPart", &Customize::RentPart},
      {"Customize.SetCurrentCarOnly", &Customize::SetCurrentCarOnly},
      {"Customize.CustomizeSpoiler", &Customize::CustomizeSpoiler},
      {"Customize.CustomizeCarColor", &Customize::CustomizeCarColor},
      {"Customize.CustomizeRim", &Customize::CustomizeRim},
      {"Customize.CustomizeSticker", &Customize::CustomizeSticker},
      {"Customize.CustomizePlate", &Customize::CustomizePlate},
      {"Customize.CustomizeWindowText", &Customize::CustomizeWindowText},
      {"Customize.CustomizeHood", &Customize::CustomizeHood},
      {"Customize.CustomizeExhaust", &Customize::CustomizeExhaust},
      {"Customize.CustomizeBaggage", &Customize::CustomizeBaggage},
      {"Customize.CustomizeSuspension", &Customize::CustomizeSuspension},
      {"Customize.CustomizeCamber", &Customize::CustomizeCamber},
      {"Customize.CustomizeWindowColor", &Customize::CustomizeWindowColor},
      {"Customize.CustomizeGrill", &Customize::CustomizeGrill},
      {"Customize.CustomizeDecal", &Customize::CustomizeDecal},
  };
  for (const auto& [name, fn] : plain) Ops::Method<Customize>(name, fn);
}

}  // namespace orv
