#pragma once
// The lock over a map button of the menu. A map is locked (the lock shows its
// price), rented for this visit of the menu by a rewarded ad, or bought for
// good (the saved isAirport / isCity). Pressing the lock opens the map
// pop-up, whose buy and rent buttons are bound to this lock while it shows.
//
// Scripts: "LockedMap.OnClickLock" with the map (0 airport, 1 city), and
// "LockedMap.Buy" / "LockedMap.Rent" on the lock the pop-up was opened for.
#include "core/enums.h"
#include "core/price_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace orv {

class LockedMap : public Component {
 public:
  PriceData prices;
  Enums::FreeMaps mapType = Enums::FreeMaps::Airport;
  int price = 0;
  Ref<Text> priceText;  // the first text among the children when not set
  bool isRent = false;  // unlocked by an ad for this visit of the menu; never saved

  void OnClickLock();
  void Buy();
  void Rent();
  void AdFinished();
  void AdFailedToShow();

  void OnEnable() override;
  void OnDisable() override;

  // Whether the saved state holds this map as bought.
  bool Bought() const;
  static LockedMap* Of(Enums::FreeMaps map);
  static void RegisterOps();

 private:
  // Hides the lock when the map is open, else shows the price.
  void Refresh();
  void RemoveAdHandlers();
  void ClosePopUp();
};

}  // namespace orv
