// The first-car marketplace on a fresh start of the real menu scene.
#include <gtest/gtest.h>

#include <set>

#include "core/catalogue.h"
#include "core/const.h"
#include "core/utils.h"
#include "game/garage/menu_fixture.h"
#include "garage/customize.h"
#include "garage/first_car_content.h"
#include "garage/first_car_detail.h"
#include "platform/core/format.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/save/save_game_store.h"
#include "settings/localization.h"

namespace orv::gametest {
namespace {

class FirstCarTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Localization::ResetForTests();
  }
  void EnterMarket() {
    EnterMenu();
    ASSERT_TRUE(FirstCarDetail::instance) << "a fresh start opens the marketplace";
  }
  FirstCarDetail& market() { return *FirstCarDetail::instance.get(); }
  std::vector<FirstCarContent*> Rows() {
    return market().content->GetComponentsInChildren<FirstCarContent>();
  }
  FirstCarContent* Row(int i) { return Rows().at(static_cast<size_t>(i)); }
  CarDataSlots& car() { return SaveManager::LiveCarData().carDatas[0]; }
};

TEST_F(FirstCarTest, FiveDifferentAdvertsOutOfSixteenForEverySeed) {
  ASSERT_EQ(Catalogue::Get().firstCars.size(), 16u);
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    Engine::Reset();
    Localization::ResetForTests();
    SceneManager::CreateEmptyScene("Test");
    SceneManager::LoadScene(0);
    Frames(2);
    ASSERT_TRUE(FirstCarDetail::instance);
    const std::vector<int>& list = FirstCarDetail::instance->list;
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), 5u);
    std::vector<FirstCarContent*> rows =
        FirstCarDetail::instance->content->GetComponentsInChildren<FirstCarContent>();
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_GE(list[i], 0);
      EXPECT_LT(list[i], 16);
      EXPECT_EQ(rows[i]->carData.descriptionEN,
                Catalogue::Get().firstCars[static_cast<size_t>(list[i])].descriptionEN);
      seen.insert(list[i]);
    }
  }
  EXPECT_GT(seen.size(), 12u) << "every advert gets its chance";
}

TEST_F(FirstCarTest, RowsAndDetailsShowTheAdvertWithGroupedNumbers) {
  Format::SetLocale(NumberLocale::FromCode("tr_TR.UTF-8"));
  EnterMarket();
  FirstCarContent* row = Row(0);
  const FirstCarData& a = row->carData;
  EXPECT_EQ(row->advertTitle->text, a.descriptionEN);
  EXPECT_EQ(row->priceTitle->text, Format::N0(a.price));
  EXPECT_NE(row->priceTitle->text.find('.'), std::string::npos) << row->priceTitle->text;
  EXPECT_TRUE(row->smallImg->sprite);

  row->examineBtn->Press();
  FirstCarDetail& d = market();
  ASSERT_TRUE(d.details->gameObject()->activeSelf());
  EXPECT_EQ(d.title->text, a.descriptionEN);
  EXPECT_EQ(d.priceDetail->text, Format::N0(a.price));
  EXPECT_EQ(d.km->text, Format::N0(a.km));
  EXPECT_EQ(d.year->text, std::to_string(a.year));
  EXPECT_EQ(d.model->text, Utils::GetCarModel(a.model));
  EXPECT_EQ(d.hp->text, Utils::GetHorsePower(a.hp));
  EXPECT_EQ(d.cc->text, Utils::GetEngineCapacity(a.cc));
  EXPECT_FALSE(d.fuel->text.empty());
  EXPECT_FALSE(d.carColor->text.empty());
  EXPECT_EQ(d.fcd.descriptionEN, a.descriptionEN);
  EXPECT_EQ(d.firstCarFeatures.km, a.km);

  Ops::Call("FirstCarDetail.Back");
  EXPECT_FALSE(d.details->gameObject()->activeSelf());
}

TEST_F(FirstCarTest, TheSoldStampAndTitlesFollowThePlayersLanguage) {
  const auto tr = Localization::LoadTable(Localization::TablePath(Localization::kTurkish));
  const auto en = Localization::LoadTable(Localization::TablePath(Localization::kEnglish));
  struct Case {
    int language;  // -1: never set
    bool turkish;
  };
  for (Case c : {Case{1, true}, Case{0, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.language);
    Engine::Reset();
    Localization::ResetForTests();
    PlayerPrefs::DeleteAll();
    SaveManager::ResetLiveCarData();
    if (c.language >= 0) {
      // The player's own choice: the first-start pick from the device stays out.
      PlayerPrefs::SetInt("language", c.language);
      PlayerPrefs::SetInt("defaultLanguage", 1);
    }
    SceneManager::CreateEmptyScene("Test");
    EnterMarket();
    FirstCarContent* row = Row(0);
    EXPECT_EQ(row->advertTitle->text,
              c.turkish ? row->carData.descriptionTR : row->carData.descriptionEN);
    row->examineBtn->Press();
    Ops::Call("FirstCarDetail.BuyThis");
    Seconds(0.6);
    GameObject* shown = c.turkish ? market().soldTR.get() : market().soldEN.get();
    GameObject* hidden = c.turkish ? market().soldEN.get() : market().soldTR.get();
    ASSERT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_NEAR(shown->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(shown->FindChild("Text")->GetComponent<Text>()->text,
              (c.turkish ? tr : en).at("market.sold"));
  }
}

TEST_F(FirstCarTest, TakingACarStoresItGrantsItsPartsAndClosesTheMarketForGood) {
  EnterMarket();
  // Make the examined advert one with parts, whatever was drawn.
  FirstCarContent* row = Row(0);
  row->carData.rimIndex = 3;
  row->carData.exhaustIndex = 1;
  row->carData.km = 123456;
  row->Examine();
  Ops::Call("FirstCarDetail.BuyThis");
  EXPECT_TRUE(market().isSoldOut);
  EXPECT_FALSE(market().titleObj->activeSelf());
  EXPECT_FALSE(market().scrollObj->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("firstCar", 0), 1);
  EXPECT_TRUE(car().rims[3]);
  EXPECT_EQ(car().rm, 3);
  EXPECT_TRUE(car().exhausts[1]);
  EXPECT_EQ(car().ex, 1);
  EXPECT_EQ(Customize::instance->rimIndex, 3);

  SaveGameStore store(dir.path());
  store.SetEncoding(true, Const::ENCODE_PASSWORD);
  EXPECT_EQ(store.Load(Const::FIRST_CAR_DETAIL, FirstCarFeatures{}).km, 123456);
  EXPECT_TRUE(store.Load(Const::CAR_DATA_FILE, CarData{}).carDatas.at(0).rims.at(3));

  // A second press and the back button do nothing once sold.
  Ops::Call("FirstCarDetail.BuyThis");
  Ops::Call("FirstCarDetail.Back");
  EXPECT_TRUE(market().details->gameObject()->activeSelf());

  Seconds(FirstCarDetail::kCloseDelay + 1.2);
  EXPECT_FALSE(FirstCarDetail::instance) << "the marketplace is gone";
  EXPECT_FALSE(ui().blueBackground->gameObject()->activeSelf());

  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_FALSE(FirstCarDetail::instance) << "and never opens again";
}

}  // namespace
}  // namespace orv::gametest
