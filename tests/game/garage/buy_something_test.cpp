// The economy's operations on the live record, the rent list and the lock
// icons, in a bare scene with a save manager.
#include "garage/buy_something.h"

#include <gtest/gtest.h>

#include "game/core/game_fixture.h"
#include "garage/customize.h"
#include "garage/lock_state.h"
#include "garage/rent_car_part.h"

namespace orv::gametest {
namespace {

class BuyTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    Frames(1);
  }
  void TearDown() override {
    Customize::OnPartLockAction.Clear();
    GameTest::TearDown();
  }
  SaveManager& save() { return *SaveManager::instance.get(); }
  CarDataSlots& car() { return SaveManager::LiveCarData().carDatas[0]; }
};

TEST_F(BuyTest, BuyingPaysOwnsFitsAndWritesBothRecords) {
  save().SetPlayerMoney(2000);
  BuySomething(CarParts::HOOD, 0, 1500, 2);
  EXPECT_EQ(save().PlayerMoney(), 500);
  EXPECT_TRUE(car().hoods[2]);
  EXPECT_EQ(car().hd, 2);
  EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"gd", "cd"}));
}

TEST_F(BuyTest, EngineSoundsOnlyPayAndAreNeverGranted) {
  save().SetPlayerMoney(5000);
  const CarDataSlots before = car();
  BuySomething(CarParts::ENGINE_SOUND, 0, 1500, 1);
  EXPECT_EQ(save().PlayerMoney(), 3500);
  GetFreeSomething(CarParts::ENGINE_SOUND, 0, 2);
  EXPECT_EQ(car().engineSounds, before.engineSounds);
  EXPECT_EQ(car().es, before.es);
}

TEST_F(BuyTest, TheFreeGrantOwnsAndFitsWithoutMoneyOrWriting) {
  save().SetPlayerMoney(700);
  GetFreeSomething(CarParts::SPOILER, 0, 3);
  EXPECT_TRUE(car().spoilers[3]);
  EXPECT_EQ(car().sp, 3);
  EXPECT_EQ(save().PlayerMoney(), 700);
  EXPECT_TRUE(SaveFiles().empty());
}

TEST_F(BuyTest, TheRentListKeepsDuplicatesAndDiesWithItsScene) {
  EXPECT_FALSE(RentCarPart::IsRented(CarParts::RIM, 0)) << "no list yet";
  RentCarPart::Add(CarParts::RIM, 4);  // no list: nothing happens
  RentCarPart* rent = RentCarPart::Ensure();
  ASSERT_NE(rent, nullptr);
  EXPECT_EQ(rent->gameObject()->name, "Rent");
  EXPECT_EQ(RentCarPart::Ensure(), rent);
  EXPECT_TRUE(rent->list.empty());
  RentCarPart::Add(CarParts::RIM, 4);
  RentCarPart::Add(CarParts::RIM, 4);
  EXPECT_EQ(rent->list.size(), 2u);
  EXPECT_TRUE(RentCarPart::IsRented(CarParts::RIM, 4));
  EXPECT_FALSE(RentCarPart::IsRented(CarParts::SPOILER, 4));
  EXPECT_FALSE(RentCarPart::IsRented(CarParts::RIM, 3));

  // A second list in the same scene gives way to the live one.
  GameObject::Create("Other")->AddComponent<RentCarPart>();
  Frames(1);
  EXPECT_EQ(RentCarPart::instance.get(), rent);

  SceneManager::CreateEmptyScene("Next");
  Frames(2);
  EXPECT_FALSE(RentCarPart::IsRented(CarParts::RIM, 4)) << "leaving the scene ends every rent";
}

TEST_F(BuyTest, LockIconsFollowOwnershipAndTheUnlockEvent) {
  car().rims[2] = true;
  struct Case {
    const char* button;
    CarParts kind;
    bool authored;
    bool shown;
  };
  const Case cases[] = {
      {"2", CarParts::RIM, true, false},          // owned
      {"3", CarParts::RIM, true, true},           // not owned
      {"x7", CarParts::RIM, true, false},         // no number: entry 0, owned
      {"3", CarParts::ENGINE_SOUND, true, true},  // keeps its authored state
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " kind " + std::to_string(static_cast<int>(c.kind)));
    GameObject* button = GameObject::Create(c.button);
    button->SetActive(false);
    GameObject* icon = GameObject::Create("Lock", button);
    icon->SetActive(c.authored);
    icon->AddComponent<LockState>()->thisPart = c.kind;
    button->SetActive(true);  // enabled with its button
    EXPECT_EQ(icon->activeSelf(), c.shown);
    Destroy(button);
  }
  GameObject* button = GameObject::Create("5");
  GameObject* icon = GameObject::Create("Lock", button);
  icon->AddComponent<LockState>()->thisPart = CarParts::RIM;
  Frames(1);
  ASSERT_TRUE(icon->activeSelf());
  Customize::OnPartLockAction.Raise(CarParts::SPOILER, 5);
  Customize::OnPartLockAction.Raise(CarParts::RIM, 4);
  EXPECT_TRUE(icon->activeSelf());
  Customize::OnPartLockAction.Raise(CarParts::RIM, 5);
  EXPECT_FALSE(icon->activeSelf());
}

}  // namespace
}  // namespace orv::gametest
