#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "core/const.h"
#include "core/first_car_data.h"
#include "game/garage/customize_fixture.h"
#include "garage/rent_car_part.h"
#include "platform/core/debug.h"
#include "platform/core/format.h"
#include "platform/save/save_game_store.h"
#include "platform/ui/button.h"

namespace orv::gametest {
namespace {

GameObject* RimLock(int entry) {
  return GameObject::Find("Canvas/RimPanel/List/Content/" + std::to_string(entry));
}

TEST_F(CustomizeTest, SelectionFitsOwnedAndRentedEntriesAndOffersTheOthers) {
  EnterGarage();
  car().rims[2] = true;
  RentCarPart::Ensure();
  RentCarPart::Add(CarParts::RIM, 5);
  const int price3 = Catalogue::Get().priceData.rimPrices[3];
  struct Case {
    int entry;
    bool fits;
  };
  // Owned stock, owned bought, unowned, rented, back to owned.
  const Case cases[] = {{0, true}, {2, true}, {3, false}, {5, true}, {0, true}};
  int fitted = car().rm;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Ops::Call("Customize.SelectRim", c.entry);
    EXPECT_EQ(garage().rimIndex, c.entry) << "the car shows the selected entry";
    EXPECT_EQ(garage().carParts, CarParts::RIM);
    if (c.fits) fitted = c.entry;
    EXPECT_EQ(car().rm, fitted);
    EXPECT_EQ(BuyShown(), !c.fits);
  }
  Ops::Call("Customize.SelectRim", 3);
  EXPECT_EQ(garage().currentPartIndex, 3);
  EXPECT_EQ(garage().currentPartPrice, price3);
  EXPECT_EQ(ui().buyPartPrice->text, Format::N0(price3));
}

TEST_F(CustomizeTest, AnUnownedColourShowsItsPriceAndTheBackButtonPutsTheFittedOneBack) {
  EnterGarage();
  Ops::Call("Customize.CustomizeCarColor");
  Seconds(0.6);
  Ops::Call("Customize.SelectCarColor", 4);
  EXPECT_EQ(garage().carColorIndex, 4);
  EXPECT_EQ(ui().buyPartPrice->text, Format::N0(Catalogue::Get().priceData.carColorPrice));
  Ops::Call("Menu.BackCarColor");
  Seconds(0.6);
  EXPECT_EQ(garage().carColorIndex, 0);
  EXPECT_FALSE(BuyShown());
  EXPECT_EQ(car().cc, 0);
}

TEST_F(CustomizeTest, MoneyEqualToThePriceBuysAndOneLessOpensTheNotEnoughPopUp) {
  EnterGarage();
  const int price = Catalogue::Get().priceData.rimPrices[3];
  for (int money : {price - 1, price}) {
    SCOPED_TRACE(money);
    save().SetPlayerMoney(money);
    Ops::Call("Customize.SelectRim", 3);
    ASSERT_TRUE(BuyShown());
    GameObject::Find("Canvas/BuyPart")->GetComponent<Button>()->Press();
    Seconds(0.6);
    EXPECT_EQ(Active(ui().buyPopUp), money >= price);
    EXPECT_EQ(Active(ui().notEnoughPopUp), money < price);
    if (money < price) {
      Ops::Call("PopUpNotEnough.Close");
      Seconds(0.6);
      EXPECT_FALSE(Active(ui().notEnoughPopUp));
      EXPECT_FALSE(car().rims[3]);
    }
  }
  Ops::Call("Customize.BuyYes");
  Seconds(0.6);
  EXPECT_EQ(save().PlayerMoney(), 0);
  EXPECT_TRUE(car().rims[3]);
  EXPECT_EQ(car().rm, 3);
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(Active(ui().buyPopUp));
  EXPECT_TRUE(dir.Has("cd"));
  EXPECT_TRUE(dir.Has("gd"));
}

TEST_F(CustomizeTest, ARentedRimIsFittedUnlockedAndSelectableAgainInTheSameVisit) {
  EnterGarage();
  Ops::Call("Customize.CustomizeRim");
  Seconds(0.6);
  ASSERT_NE(RimLock(4), nullptr);
  GameObject* lock = RimLock(4)->FindChild("Lock");
  ASSERT_TRUE(lock->activeSelf()) << "rim 4 is not owned";
  Ops::Call("Customize.SelectRim", 4);
  save().SetPlayerMoney(0);
  Ops::Call("Customize.BuyCarPart");
  Seconds(0.6);
  ASSERT_TRUE(Active(ui().notEnoughPopUp));

  LogCapture log;
  Ops::Call("PopUpNotEnough.Rent");
  WatchAd();
  EXPECT_TRUE(log.Contains("ad successfully finished CUSTOMIZE: RIM"));
  EXPECT_EQ(car().rm, 4);
  EXPECT_FALSE(car().rims[4]) << "a rent never owns";
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_FALSE(BuyShown());
  EXPECT_TRUE(RentCarPart::IsRented(CarParts::RIM, 4));

  Ops::Call("Customize.SelectRim", 2);
  EXPECT_TRUE(BuyShown());
  EXPECT_EQ(car().rm, 4);
  Ops::Call("Customize.SelectRim", 4);
  EXPECT_FALSE(BuyShown());
  EXPECT_EQ(car().rm, 4);
}

// Every kind panel offers an unowned entry for rent beside its price, and
// the button rents it; an owned entry offers neither.
TEST_F(CustomizeTest, EveryKindPanelHasARentButtonForEntriesNotOwned) {
  EnterGarage();
  struct Kind {
    const char* panel;
    const char* select;
    CarParts kind;
  } kinds[] = {
      {"Customize.CustomizeSpoiler", "Customize.SelectSpoiler", CarParts::SPOILER},
      {"Customize.CustomizeCarColor", "Customize.SelectCarColor", CarParts::CAR_COLOR},
      {"Customize.CustomizeRim", "Customize.SelectRim", CarParts::RIM},
      {"Customize.CustomizeSticker", "Customize.SelectSticker", CarParts::STICKER},
      {"Customize.CustomizeHood", "Customize.SelectHood", CarParts::HOOD},
      {"Customize.CustomizeExhaust", "Customize.SelectExhaust", CarParts::EXHAUST},
      {"Customize.CustomizeBaggage", "Customize.SelectBaggage", CarParts::BAGGAGE},
      {"Customize.CustomizeWindowColor", "Customize.SelectWindowColor", CarParts::WINDOW_COLOR},
      {"Customize.CustomizeGrill", "Customize.SelectGrill", CarParts::GRILL},
  };
  GameObject* rent = ui().buyPart ? ui().buyPart->gameObject()->FindChild("Rent") : nullptr;
  ASSERT_NE(rent, nullptr) << "no rent button in the garage";
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.panel);
    Ops::Call(k.panel);
    Seconds(0.6);
    Ops::Call(k.select, 1);
    EXPECT_TRUE(rent->activeInHierarchy());
    EXPECT_TRUE(rent->GetComponent<Button>()->IsInteractable());
    Ops::Call(k.select, 0);
    EXPECT_FALSE(rent->activeInHierarchy());
  }

  Ops::Call("Customize.CustomizeHood");
  Seconds(0.6);
  Ops::Call("Customize.SelectHood", 2);
  rent->GetComponent<Button>()->Press();
  WatchAd();
  EXPECT_TRUE(RentCarPart::IsRented(CarParts::HOOD, 2));
  EXPECT_EQ(car().hd, 2);
  EXPECT_FALSE(car().hoods[2]) << "a rent never owns";
  EXPECT_FALSE(rent->activeInHierarchy());
}

TEST_F(CustomizeTest, AFailedAdChangesNothingButTheDimming) {
  provider->settings().fillRate = 0;  // no ad ever loads
  EnterGarage();
  Ops::Call("Customize.SelectRim", 6);
  LogCapture log;
  Ops::Call("Customize.RentPart");
  Seconds(0.6);
  EXPECT_TRUE(log.Contains("ad failed in CUSTOMIZE: RIM"));
  EXPECT_EQ(car().rm, 0);
  EXPECT_FALSE(RentCarPart::IsRented(CarParts::RIM, 6));
  EXPECT_TRUE(BuyShown());
  EXPECT_TRUE(AdsManager::OnRewardUserAction.empty()) << "both outcomes unsubscribed";
}

TEST_F(CustomizeTest, TheFirstCarGrantOwnsOnlyItsNonZeroEntriesAndWritesTheCarRecord) {
  EnterGarage();
  car().spoilers[2] = true;
  car().sp = 2;
  std::vector<std::pair<CarParts, int>> raised;
  static std::vector<std::pair<CarParts, int>>* sink;
  sink = &raised;
  Customize::OnPartLockAction.Add(+[](CarParts k, int i) { sink->emplace_back(k, i); });

  FirstCarData stock;
  garage().SetFirstCarDetails(stock);
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(car().sp, 2) << "entry 0 changes the shown part only";
  EXPECT_EQ(car().rm, 0);
  EXPECT_TRUE(dir.Has("cd"));

  FirstCarData advert;
  advert.rimIndex = 3;
  advert.colorIndex = 5;
  garage().SetFirstCarDetails(advert);
  EXPECT_EQ(car().sp, 2);
  EXPECT_TRUE(car().rims[3]);
  EXPECT_EQ(car().rm, 3);
  EXPECT_TRUE(car().colors[5]);
  EXPECT_EQ(car().cc, 5);
  EXPECT_EQ(garage().rimIndex, 3);
  EXPECT_EQ((std::vector<std::pair<CarParts, int>>{{CarParts::CAR_COLOR, 5}, {CarParts::RIM, 3}}),
            raised);
  SaveGameStore store(dir.path());
  store.SetEncoding(true, Const::ENCODE_PASSWORD);
  CarData stored = store.Load(Const::CAR_DATA_FILE, CarData{});
  ASSERT_FALSE(stored.carDatas.empty());
  EXPECT_EQ(stored.carDatas[0].rm, 3);
  EXPECT_TRUE(stored.carDatas[0].rims[3]);
}

}  // namespace
}  // namespace orv::gametest
