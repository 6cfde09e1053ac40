#pragma once
// The garage controller of the menu scene: shows the player's car with its
// fitted parts, lets the player try every entry of the nine dressing kinds,
// fits entries that are owned or rented, and offers the others for money or
// for a rewarded ad. It also grants the parts of the first car and opens the
// kind panels with a matching camera view.
//
// Shown entries (spoilerIndex, ...) are what the garage car wears now; the
// fitted entries live in the per-car record and change only when an entry is
// selected while usable, bought, rented or granted.
#include <vector>

#include "core/car_parts.h"
#include "core/first_car_data.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Catalogue;
class CameraRotate;
class MenuCar;
class RectTransform;

class Customize : public Component {
 public:
  static inline Ref<Customize> instance;
  // Raised with (kind, entry) when an entry becomes usable: bought, rented or
  // granted with the first car.
  static inline CallbackList<CarParts, int> OnPartLockAction;

  // The garage car models by car model index; found in the scene when empty.
  std::vector<Ref<GameObject>> cars;
  // The catalogue the garage offers; the game's own when unset.
  const Catalogue* catalogue = nullptr;
  Ref<CameraRotate> camRotate;
  int carIndex = 0;

  // Stores of the prepared copies that are not on the car.
  Ref<GameObject> spoiler, rimParent, hood, exhaust;

  int spoilerIndex = 0, carColorIndex = 0, rimIndex = 0, stickerIndex = 0, hoodIndex = 0,
      exhaustIndex = 0, baggageIndex = 0, windowColorIndex = 0, grillIndex = 0;

  // Prepared copies: one per entry (rims: one per entry and wheel position).
  std::vector<Ref<GameObject>> wheelsFR, wheelsFL, wheelsRR, wheelsRL;
  std::vector<Ref<GameObject>> spoilers, hoods, exhausts;
  std::vector<Ref<MenuCar>> menuCars;

  // The kind last shown, and the entry offered for purchase or rent.
  CarParts carParts = CarParts::SPOILER;
  int currentPartPrice = 0;
  int currentPartIndex = 0;

  // ---- dressing the garage car (shown entry only) -------------------------------
  void HandleSpoiler(int n);
  void HandleCarColor(int n);
  void HandleRims(int n);
  void HandleSticker(int n);
  void HandleHood(int n);
  void HandleExhaust(int n);
  void HandleBaggage(int n);
  void HandleWindowColor(int n);
  void HandleGrill(int n);
  // Dresses the car with the fitted entries of the record, undoing tried ones.
  void SetCurrentCarOnly();

  // ---- catalogue buttons ----------------------------------------------------------
  void SelectSpoiler(int i);
  void SelectCarColor(int i);
  void SelectRim(int i);
  void SelectSticker(int i);
  void SelectHood(int i);
  void SelectExhaust(int i);
  void SelectBaggage(int i);
  void SelectWindowColor(int i);
  void SelectGrill(int i);
  // Dresses, then fits a usable entry or offers an unusable one.
  void Select(CarParts kind, int i);

  // ---- buying and renting ---------------------------------------------------------
  void BuyCarPart();
  void BuyYes();
  void BuyCancel();
  void RentPart();

  // The parts that come with the first car: non-zero entries become owned
  // and fitted, then the per-car record is written.
  void SetFirstCarDetails(const FirstCarData& advert);

  // ---- kind panels ----------------------------------------------------------------
  void CustomizeSpoiler();
  void CustomizeCarColor();
  void CustomizeRim();
  void CustomizeSticker();
  void CustomizePlate();
  void CustomizeWindowText();
  void CustomizeHood();
  void CustomizeExhaust();
  void CustomizeBaggage();
  void CustomizeSuspension();
  void CustomizeCamber();
  void CustomizeWindowColor();
  void CustomizeGrill();
  void CustomizeDecal();

  // Dresses with entry n of a kind (the matching Handle operation).
  void Handle(CarParts kind, int n);
  // The shown entry of a kind.
  int Shown(CarParts kind) const;
  const Catalogue& Data() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Binds "Customize.SelectRim" and the rest to their names.
  static void RegisterOps();

 private:
  MenuCar* Car() const;
  void PrepareCopies();
  void OpenKindPanel(RectTransform* panel, float xDeg, float yDeg);
  void OpenBaggageLid();
  void OnRentFailed();
  void OnRentGranted();
  void UnsubscribeRent();
  void PutOn(GameObject* copy, GameObject* point);
  void TakeOff(GameObject* copy, GameObject* store);
};

}  // namespace orv
