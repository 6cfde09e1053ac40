// The free-roam maps in the real scenes with real physics: where the car
// starts, the pickups' draw, collecting and crediting on leaving, the parked
// cars, and the map locks of the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "core/catalogue.h"
#include "driving/car_shadow.h"
#include "game/modes/free_roam_fixture.h"
#include "garage/locked_map.h"
#include "garage/pop_up_map_lock.h"
#include "garage/ui_manager.h"
#include "modes/generate_random_cars.h"
#include "modes/money_add.h"
#include "modes/money_pos.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/local_ad_provider.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/ui/button.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {
namespace {

struct MapCase {
  const char* name;
  int scene;
  Vector3 start;
  float yaw;
  int minPickups, maxPickups;
};
const MapCase kMaps[] = {
    {"airport", kAirportSceneIndex, {50, 0, 150}, -90, 3, 7},
    {"city", kCitySceneIndex, {20, 0, -32}, 140, 4, 8},
};

// ---- the scenes ----------------------------------------------------------------

TEST_F(FreeRoamTest, EachMapStartsTheCarAtItsPoseAmongSpreadSpotsAndParkedCars) {
  for (const MapCase& c : kMaps) {
    SCOPED_TRACE(c.name);
    Enter(c.scene);
    FreeRoamManager* m = manager();
    CarController* car = m->currentCar.get();
    const Vector3 p = car->transform().position();
    EXPECT_NEAR(p.x, c.start.x, 0.05f);
    EXPECT_NEAR(p.z, c.start.z, 0.05f);
    const Vector3 ahead = car->transform().forward();
    EXPECT_NEAR(ahead.x, std::sin(c.yaw * Mathf::Deg2Rad), 0.02f);
    EXPECT_NEAR(ahead.z, std::cos(c.yaw * Mathf::Deg2Rad), 0.02f);
    EXPECT_EQ(car->gameObject()->tag, "Player");

    // At least 20 spots, spread over more than 600 m of the map.
    auto spots = m->moneyPos->GetComponentsInChildren<MoneyPos>(true);
    EXPECT_GE(spots.size(), 20u);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (MoneyPos* s : spots) {
      const Vector3 at = s->transform().position();
      minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
      minZ = std::min(minZ, at.z), maxZ = std::max(maxZ, at.z);
    }
    EXPECT_GE(std::max(maxX - minX, maxZ - minZ), 600.0f);

    const int laid = static_cast<int>(m->pickups().size());
    EXPECT_GE(laid, c.minPickups);
    EXPECT_LE(laid, c.maxPickups);

    auto* cars = FindObjectOfType<GenerateRandomCars>();
    ASSERT_TRUE(cars);
    EXPECT_GE(cars->carPositions.size(), 6u);
    EXPECT_GE(cars->spawned().size(), 2u);
    EXPECT_LE(cars->spawned().size(), 6u);
    // Every car here lies on its blob shadow.
    EXPECT_TRUE(car->GetComponent<CarShadow>());
    for (const Ref<GameObject>& parked : cars->spawned())
      EXPECT_TRUE(parked->GetComponent<CarShadow>());

    // The car rests on the ground after a second of physics.
    Seconds(1);
    EXPECT_NEAR(car->transform().position().y, 0, 0.6f);
    EXPECT_EQ(m->CollectedMoney(), 0);
  }
}

// ---- collecting and crediting --------------------------------------------------

TEST_F(FreeRoamTest, FivePickupsThenMainMenuAddFiveThousandInOneSave) {
  // A seed under which the city lays out at least five pickups.
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    Random::InitState(seed);
    Enter(kCitySceneIndex);
    if (Waiting().size() >= 5) break;
  }
  auto waiting = Waiting();
  ASSERT_GE(waiting.size(), 5u);
  SaveManager::instance->SetPlayerMoney(700);
  SaveManager::instance->SaveGameData();

  for (int i = 0; i < 5; ++i) {
    DriveInto(waiting[static_cast<size_t>(i)]);
    EXPECT_FALSE(waiting[static_cast<size_t>(i)]->activeSelf()) << "pickup " << i;
    EXPECT_EQ(manager()->CollectedMoney(), i + 1);
    EXPECT_TRUE(manager()->moneyAnim->gameObject()->activeSelf()) << "no feedback at pickup " << i;
  }
  // Driving through a collected pickup again pays nothing.
  DriveInto(waiting[2]);
  EXPECT_EQ(manager()->CollectedMoney(), 5);
  // Nothing is paid or saved before leaving.
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 700);
  EXPECT_EQ(StoredGameData()["playerMoney"], 700);

  ASSERT_TRUE(Ops::Call("Mode.MainMenu"));
  ASSERT_TRUE(WaitForScene(0));
  Frames(2);
  EXPECT_EQ(StoredGameData()["playerMoney"], 5700);
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 5700);
}

TEST_F(FreeRoamTest, RestartCreditsWhatWasCollectedAndLaysOutANewSet) {
  Enter(kAirportSceneIndex);
  std::vector<Vector3> before;
  for (GameObject* p : Waiting()) before.push_back(p->transform().position());
  DriveInto(Waiting()[0]);
  DriveInto(Waiting()[0]);
  ASSERT_EQ(manager()->CollectedMoney(), 2);

  ASSERT_TRUE(Ops::Call("Mode.Restart"));
  Frames(3);
  ASSERT_TRUE(manager());
  EXPECT_EQ(StoredGameData()["playerMoney"], 2000);
  EXPECT_EQ(manager()->CollectedMoney(), 0);
  auto after = Waiting();
  EXPECT_EQ(after.size(), manager()->pickups().size()) << "every new pickup waits";
  EXPECT_GE(after.size(), 3u);
  std::vector<Vector3> now;
  for (GameObject* p : after) now.push_back(p->transform().position());
  EXPECT_NE(now, before) << "the restart laid out the same set";
}

TEST_F(FreeRoamTest, TheManagerGoingTwiceCreditsOnce) {
  Enter(kCitySceneIndex);
  DriveInto(Waiting()[0]);
  GameObject* go = manager()->gameObject();
  go->SetActive(false);
  go->SetActive(true);
  go->SetActive(false);
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 1000);
  EXPECT_EQ(StoredGameData()["playerMoney"], 1000);
}

// ---- the draw -------------------------------------------------------------------

TEST_F(FreeRoamTest, PickupCountsStayInTheirRangeAndNoSpotIsUsedTwice) {
  Template::Register("TestPickup",
                     [](GameObject* parent) { return GameObject::Create("Pickup", parent); });
  GameObject* spots = GameObject::Create("Spots");
  for (int i = 0; i < 20; ++i) {
    GameObject* s = GameObject::Create("Spot", spots);
    s->transform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
    s->AddComponent<MoneyPos>();
  }
  for (const MapCase& c : kMaps) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("GameManager");
    FreeRoamManager* m = c.scene == kAirportSceneIndex
                             ? static_cast<FreeRoamManager*>(go->AddComponent<GameManagerAirport>())
                             : go->AddComponent<GameManagerFree>();
    m->moneyPos = spots;
    m->money = Template::Find("TestPickup");
    std::set<int> counts;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
      Random::InitState(seed);
      m->CreateMoneys();
      std::vector<int> order = m->randomMoney;
      std::sort(order.begin(), order.end());
      for (int k = 0; k < 20; ++k) ASSERT_EQ(order[static_cast<size_t>(k)], k) << "seed " << seed;
      const int n = static_cast<int>(m->pickups().size());
      ASSERT_GE(n, c.minPickups) << "seed " << seed;
      ASSERT_LE(n, c.maxPickups) << "seed " << seed;
      counts.insert(n);
      std::set<float> xs;
      for (const Ref<GameObject>& p : m->pickups()) {
        xs.insert(p->transform().position().x);
        DestroyImmediate(p.get());
      }
      ASSERT_EQ(xs.size(), static_cast<size_t>(n)) << "a spot used twice, seed " << seed;
    }
    EXPECT_EQ(*counts.begin(), c.minPickups);
    EXPECT_EQ(*counts.rbegin(), c.maxPickups);
    DestroyImmediate(go);
  }
}

TEST_F(FreeRoamTest, WithoutSpotsNoPickupIsMade) {
  GameObject* go = GameObject::Create("GameManager");
  auto* m = go->AddComponent<GameManagerFree>();
  m->moneyPos = GameObject::Create("Empty");
  m->money = Template::Find(kMoneyTemplate);
  m->CreateMoneys();
  EXPECT_TRUE(m->pickups().empty());
  EXPECT_EQ(m->randomMoney.size(), 20u);
}

TEST_F(FreeRoamTest, ParkedCarsFillTheFirstTwoToSixPlacesWithTheirPoses) {
  std::vector<Ref<GameObject>> places;
  for (int i = 0; i < 8; ++i) {
    GameObject* p = GameObject::Create("Place");
    p->transform().SetPosition({6.0f * static_cast<float>(i), 0, 40});
    p->transform().SetRotation(Quaternion::Euler(0, 30.0f * static_cast<float>(i), 0));
    places.emplace_back(p);
  }
  std::set<size_t> seen;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    Random::InitState(seed);
    GameObject* go = GameObject::Create("Cars");
    auto* cars = go->AddComponent<GenerateRandomCars>();
    cars->carData = Catalogue::Get().parkedCarData;
    cars->carPositions = places;
    Frames(1);
    const auto& made = cars->spawned();
    ASSERT_GE(made.size(), 2u);
    ASSERT_LE(made.size(), 6u);
    seen.insert(made.size());
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_LT(
          Vector3::Distance(made[i]->transform().position(), places[i]->transform().position()),
          1e-3f);
      EXPECT_GT(Quaternion::Dot(made[i]->transform().rotation(), places[i]->transform().rotation()),
                0.999f);
      DestroyImmediate(made[i].get());
    }
    DestroyImmediate(go);
  }
  EXPECT_EQ(seen.size(), 5u) << "every count from 2 to 6 comes up";
}

// ---- the menu's map locks --------------------------------------------------------

class MapLockTest : public FreeRoamTest {
 protected:
  void EnterMenu() {
    PlayerPrefs::SetInt("firstCar", 1);  // past the first-car marketplace
    SceneManager::LoadScene(0);
    Frames(3);
    ASSERT_TRUE(UIManager::instance);
    ASSERT_TRUE(Ops::Call("Menu.Play"));
    Seconds(1);
  }
  LockedMap* Lock(Enums::FreeMaps map) { return LockedMap::Of(map); }
  void Click(const std::string& path, double wait = 1) {
    Play({{{"at", 0}, {"click", path}}});
    Seconds(wait);
  }
};

TEST_F(MapLockTest, BuyingTheCityNeedsItsWholePrice) {
  const int price = Catalogue::Get().priceData.cityPrice;
  ASSERT_GT(price, 0);
  struct Case {
    int money;
    bool bought;
  } cases[] = {{price, true}, {price - 1, false}, {price + 250, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    EnsureSave();
    SaveManager::instance->SetPlayerMoney(c.money);
    SaveManager::instance->isCity = false;
    EnterMenu();
    LockedMap* lock = Lock(Enums::FreeMaps::City);
    ASSERT_TRUE(lock);
    ASSERT_TRUE(lock->gameObject()->activeInHierarchy()) << "a new player's city is locked";
    EXPECT_EQ(lock->priceText->text, Format::N0(price));

    Click("Canvas/GameMode/CityLock");
    ASSERT_TRUE(UIManager::instance->buyMapPopUp->gameObject()->activeSelf());
    EXPECT_EQ(UIManager::instance->buyMapPopUp->gameObject()
                  ->FindChild("Price")
                  ->GetComponent<Text>()
                  ->text,
              Format::N0(price));
    const nlohmann::json storedBefore = StoredGameData();
    Click("Canvas/BuyMapPopUp/Buy");
    EXPECT_FALSE(UIManager::instance->buyMapPopUp->gameObject()->activeSelf());
    EXPECT_EQ(SaveManager::instance->isCity, c.bought);
    EXPECT_EQ(lock->gameObject()->activeSelf(), !c.bought);
    EXPECT_EQ(SaveManager::instance->PlayerMoney(), c.bought ? c.money - price : c.money);
    if (c.bought) {
      EXPECT_EQ(StoredGameData()["isCity"], true);
      EXPECT_EQ(StoredGameData()["playerMoney"], c.money - price);
    } else {
      EXPECT_EQ(StoredGameData(), storedBefore) << "a failed purchase saves nothing";
    }
    EXPECT_FALSE(SaveManager::instance->isAirport);
    // A bought map stays open on the next visit; the other stays locked.
    EnterMenu();
    EXPECT_EQ(Lock(Enums::FreeMaps::City)->gameObject()->activeSelf(), !c.bought);
    EXPECT_TRUE(Lock(Enums::FreeMaps::Airport)->gameObject()->activeSelf());
  }
}

TEST_F(MapLockTest, ARentedMapIsLockedAgainOnceTheMenuReloads) {
  UseAds(1);
  EnsureSave();
  EnterMenu();
  Seconds(1);  // the rewarded ad loads
  Click("Canvas/GameMode/AirportLock");
  Click("Canvas/BuyMapPopUp/Rent", 3);
  LockedMap* lock = Lock(Enums::FreeMaps::Airport);
  EXPECT_TRUE(lock->isRent);
  EXPECT_FALSE(lock->gameObject()->activeSelf());
  EXPECT_FALSE(SaveManager::instance->isAirport) << "renting saves nothing";
  EXPECT_TRUE(AdsManager::OnRewardUserAction.empty());
  EXPECT_TRUE(AdsManager::OnRewardedFailedAction.empty());

  // Into the airport and back: the menu is built anew with the lock on.
  ASSERT_TRUE(Ops::Call("Menu.SelectMode", kAirportSceneIndex));
  ASSERT_TRUE(WaitForScene(kAirportSceneIndex));
  Frames(3);
  ASSERT_TRUE(Ops::Call("Mode.MainMenu"));
  ASSERT_TRUE(WaitForScene(0));
  Frames(3);
  ASSERT_TRUE(Ops::Call("Menu.Play"));
  Seconds(1);
  lock = Lock(Enums::FreeMaps::Airport);
  EXPECT_FALSE(lock->isRent);
  EXPECT_TRUE(lock->gameObject()->activeSelf());
}

TEST_F(MapLockTest, AnAdThatCannotShowClosesThePopUpAndKeepsTheLock) {
  UseAds(0);  // no rewarded ad ever loads
  EnsureSave();
  EnterMenu();
  Click("Canvas/GameMode/CityLock");
  Click("Canvas/BuyMapPopUp/Rent");
  LockedMap* lock = Lock(Enums::FreeMaps::City);
  EXPECT_FALSE(lock->isRent);
  EXPECT_TRUE(lock->gameObject()->activeSelf());
  EXPECT_FALSE(UIManager::instance->buyMapPopUp->gameObject()->activeSelf());
  EXPECT_TRUE(AdsManager::OnRewardUserAction.empty());
  EXPECT_TRUE(AdsManager::OnRewardedFailedAction.empty());
  // Closing the pop-up changes nothing either.
  Click("Canvas/GameMode/CityLock");
  Click("Canvas/BuyMapPopUp/Close");
  EXPECT_FALSE(UIManager::instance->buyMapPopUp->gameObject()->activeSelf());
  EXPECT_TRUE(lock->gameObject()->activeSelf());
}

}  // namespace
}  // namespace orv::gametest
