#include "core/save_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "core/const.h"
#include "core/money_label.h"
#include "core/utils.h"
#include "game/core/game_fixture.h"
#include "platform/core/debug.h"
#include "platform/core/tween.h"
#include "platform/save/save_game_store.h"
#include "platform/ui/ui_factory.h"

namespace orv::gametest {
namespace {

class SaveManagerTest : public GameTest {
 protected:
  SaveManager* MakeSaveManager() {
    return GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  }
  SaveGameStore Store() {
    SaveGameStore s(dir.path());
    s.SetEncoding(true, Const::ENCODE_PASSWORD);
    return s;
  }
  // A stored per-car record: the authored one, changed by `edit`.
  void StoreCarRecord(const std::function<void(CarDataSlots&)>& edit) {
    CarData stored = Catalogue::Get().initialCarData;
    edit(stored.carDatas[0]);
    ASSERT_TRUE(Store().Save(Const::CAR_DATA_FILE, stored));
  }
  const CarDataSlots& Live() { return SaveManager::LiveCarData().carDatas[0]; }
};

TEST_F(SaveManagerTest, FirstStartHasTheDefaultsAndWritesNothing) {
  SaveManager* sm = MakeSaveManager();
  Frames(3);
  EXPECT_EQ(SaveManager::instance.get(), sm);
  EXPECT_EQ(sm->PlayerMoney(), 0);
  EXPECT_EQ(sm->OwnedCarIndex(), 0);
  EXPECT_EQ(sm->UnlockedParking(), 1);
  EXPECT_EQ(sm->UnlockedSlalom(), 1);
  EXPECT_EQ(sm->UnlockedDrift(), 1);
  EXPECT_EQ(sm->UnlockedStunt(), 1);
  EXPECT_FALSE(sm->isAirport);
  EXPECT_FALSE(sm->isCity);
  EXPECT_EQ(sm->carData, &SaveManager::LiveCarData());
  EXPECT_EQ(nlohmann::json(*sm->carData), nlohmann::json(Catalogue::Get().initialCarData));
  EXPECT_TRUE(SaveFiles().empty());
}

TEST_F(SaveManagerTest, RecordsRoundTripEncryptedThroughANewRun) {
  SaveManager* sm = MakeSaveManager();
  sm->SetPlayerMoney(43210);
  sm->SetUnlockedParking(7);
  sm->SetUnlockedSlalom(3);
  sm->SetUnlockedDrift(12);
  sm->SetUnlockedStunt(2);
  sm->isCity = true;
  CarDataSlots& car = sm->carData->carDatas[0];
  car.rims[3] = true;
  car.rm = 3;
  car.engineSounds[2] = true;
  car.es = 2;
  sm->SaveGameData();
  sm->SaveCars();
  FirstCarFeatures fc{Enums::CarModel::_16ie,     1998,
                      Enums::FuelType::gasAndLpg, 248000,
                      Enums::HorsePower::_83,     Enums::EngineCapacity::_1581};
  sm->SaveFirstCarDetails(fc);
  EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"gd", "cd", "fc"}));
  for (const char* f : {"gd", "cd", "fc"}) {
    std::string raw = dir.Read(f);
    EXPECT_EQ(raw.find('{'), std::string::npos) << f << " is stored in the clear";
  }

  // A new run: fresh engine and the live record back at its authored content.
  Engine::Reset();
  SaveManager::ResetLiveCarData();
  SceneManager::CreateEmptyScene("Again");
  SaveManager* again = MakeSaveManager();
  EXPECT_EQ(again->PlayerMoney(), 43210);
  EXPECT_EQ(again->UnlockedParking(), 7);
  EXPECT_EQ(again->UnlockedSlalom(), 3);
  EXPECT_EQ(again->UnlockedDrift(), 12);
  EXPECT_EQ(again->UnlockedStunt(), 2);
  EXPECT_TRUE(again->isCity);
  EXPECT_FALSE(again->isAirport);
  EXPECT_EQ(Live().rm, 3);
  EXPECT_TRUE(Live().rims[3]);
  EXPECT_EQ(Live().es, 2);
  FirstCarFeatures back = Store().Load(Const::FIRST_CAR_DETAIL, FirstCarFeatures{});
  EXPECT_EQ(nlohmann::json(back), nlohmann::json(fc));
}

TEST_F(SaveManagerTest, UnreadableProgressRecordFallsBackToBackupElseFirstRunValues) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
  };
  const Case cases[] = {
      {"empty", [](const std::string&) { return std::string(); }},
      {"not base64", [](const std::string&) { return std::string("@@ not a record @@"); }},
      {"truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
      {"tampered",
       [](const std::string& g) {
         std::string t = g;
         t[t.size() - 8] = t[t.size() - 8] == 'A' ? 'B' : 'A';
         return t;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& f : dir.Files()) std::filesystem::remove(dir / f);
    Engine::Reset();
    SceneManager::CreateEmptyScene("Test");
    SaveManager* sm = MakeSaveManager();
    sm->SetPlayerMoney(500);
    sm->SetUnlockedDrift(4);
    sm->SaveGameData();  // the first write: no backup yet
    std::string first = dir.Read("gd");

    // Damaged with no good copy: first-run values, not an all-zero record.
    dir.Write("gd", c.damage(first));
    {
      LogCapture log;
      Engine::Reset();
      SceneManager::CreateEmptyScene("Test");
      SaveManager* fresh = MakeSaveManager();
      EXPECT_EQ(fresh->PlayerMoney(), 0);
      EXPECT_EQ(fresh->UnlockedDrift(), 1);
      EXPECT_EQ(fresh->UnlockedParking(), 1);
      EXPECT_FALSE(log.lines().empty());
    }
    bool setAside = false;
    for (const auto& f : dir.Files()) setAside |= f.rfind("gd.unreadable", 0) == 0;
    EXPECT_TRUE(setAside) << "the unreadable record is kept aside";

    // Damaged after a second save: the previous good record is read instead.
    dir.Write("gd", first);
    Engine::Reset();
    SceneManager::CreateEmptyScene("Test");
    sm = MakeSaveManager();
    sm->SetPlayerMoney(900);
    sm->SaveGameData();
    dir.Write("gd", c.damage(dir.Read("gd")));
    Engine::Reset();
    SceneManager::CreateEmptyScene("Test");
    EXPECT_EQ(MakeSaveManager()->PlayerMoney(), 500);
  }
}

TEST_F(SaveManagerTest, ARecordOfTheWrongShapeCountsAsUnreadable) {
  ASSERT_TRUE(Store().SaveText(Const::GAME_DATA_FILE, R"({"playerMoney": "lots"})"));
  LogCapture log;
  SaveManager* sm = MakeSaveManager();
  EXPECT_EQ(sm->PlayerMoney(), 0);
  EXPECT_EQ(sm->UnlockedStunt(), 1);
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(SaveManagerTest, StoredNumbersOutOfRangeAreClampedOrRefusedNeverWrapped) {
  struct Case {
    const char* name;
    const char* record;  // the stored progress record
    std::function<void(const SaveManager&)> check;
    const char* logged;
  };
  const Case cases[] = {
      {"money past the int range is clamped", R"({"playerMoney": 5000000000})",
       [](const SaveManager& sm) { EXPECT_EQ(sm.PlayerMoney(), 2147483647); },
       "playerMoney 5000000000 is out of range; clamped to 2147483647"},
      {"money as a huge real is clamped", R"({"playerMoney": 5e300})",
       [](const SaveManager& sm) { EXPECT_EQ(sm.PlayerMoney(), 2147483647); }, "clamped to"},
      {"money far below the int range is clamped", R"({"playerMoney": -5000000000})",
       [](const SaveManager& sm) { EXPECT_EQ(sm.PlayerMoney(), -2147483647 - 1); },
       "clamped to -2147483648"},
      {"an unlock counter past the int range is clamped",
       R"({"unlockedParking": 4294967298, "unlockedDrift": 3})",
       [](const SaveManager& sm) {
         EXPECT_EQ(sm.UnlockedParking(), 2147483647);
         EXPECT_EQ(sm.UnlockedDrift(), 3);
       },
       "unlockedParking 4294967298 is out of range"},
      {"a car index past 8 bits is refused", R"({"ownedCarIndex": 300, "playerMoney": 70})",
       [](const SaveManager& sm) {
         EXPECT_EQ(sm.OwnedCarIndex(), 0);
         EXPECT_EQ(sm.PlayerMoney(), 70);
       },
       "ownedCarIndex 300 is out of range; kept 0"},
      {"a car index past the car models is refused", R"({"ownedCarIndex": 200})",
       [](const SaveManager& sm) { EXPECT_EQ(sm.OwnedCarIndex(), 0); },
       "stored car index 200 is past the"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    SceneManager::CreateEmptyScene("Test");
    ASSERT_TRUE(Store().SaveText(Const::GAME_DATA_FILE, c.record));
    LogCapture log;
    SaveManager* sm = MakeSaveManager();
    c.check(*sm);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(dir.Has("gd")) << "the record itself is read, not set aside";
  }
}

TEST_F(SaveManagerTest, AStoredFittedEntryOutOfRangeIsRefusedNotWrappedOntoAnOwnedOne) {
  // 4294967299 wraps to 3 in 32 bits; rim 3 is owned, so a wrap would fit it.
  CarData stored = Catalogue::Get().initialCarData;
  stored.carDatas[0].rims[3] = true;
  nlohmann::json j = stored;
  j["carDatas"][0]["rm"] = 4294967299ll;
  ASSERT_TRUE(Store().SaveText(Const::CAR_DATA_FILE, j.dump()));
  LogCapture log;
  MakeSaveManager();
  EXPECT_EQ(Live().rm, 0);
  EXPECT_TRUE(Live().rims[3]);
  EXPECT_TRUE(log.Contains("rm 4294967299 is out of range"));
}

TEST_F(SaveManagerTest, LoadingMergesTheStoredPerCarRecordIntoTheLiveOne) {
  struct Case {
    const char* name;
    std::function<void(CarDataSlots&)> live;    // the live record before loading
    std::function<void(CarDataSlots&)> stored;  // the stored record
    std::function<void(const CarDataSlots&)> check;
  };
  const Case cases[] = {
      {"fitted entry not owned falls back to 0, flags copied as stored", nullptr,
       [](CarDataSlots& s) {
         s.sp = 3;
         s.spoilers[2] = true;
       },
       [](const CarDataSlots& t) {
         EXPECT_EQ(t.sp, 0);
         EXPECT_EQ(t.spoilers, (std::vector<bool>{true, false, true, false, false, false}));
       }},
      {"owned fitted entries stay fitted", nullptr,
       [](CarDataSlots& s) {
         s.hoods[2] = s.grills[1] = s.windowColors[4] = true;
         s.hd = 2;
         s.gr = 1;
         s.wc = 4;
       },
       [](const CarDataSlots& t) {
         EXPECT_EQ(t.hd, 2);
         EXPECT_EQ(t.gr, 1);
         EXPECT_EQ(t.wc, 4);
       }},
      {"no grill array: grill 0 and flags true, false, false, false",
       [](CarDataSlots& t) {
         t.grills = {true, true, true, true};
         t.gr = 2;
       },
       [](CarDataSlots& s) {
         s.grills.clear();
         s.gr = 2;
       },
       [](const CarDataSlots& t) {
         EXPECT_EQ(t.gr, 0);
         EXPECT_EQ(t.grills, (std::vector<bool>{true, false, false, false}));
       }},
      {"a shorter stored array changes only its first elements",
       [](CarDataSlots& t) { t.rims[6] = true; },
       [](CarDataSlots& s) {
         s.rims = {true, true};
         s.rm = 1;
       },
       [](const CarDataSlots& t) {
         EXPECT_EQ(t.rm, 1);
         EXPECT_EQ(t.rims,
                   (std::vector<bool>{true, true, false, false, false, false, true, false}));
       }},
      {"a longer stored array: extra flags ignored, a fitted entry past the catalogue is 0",
       nullptr,
       [](CarDataSlots& s) {
         s.exhausts = {true, true, false, false, true, true};
         s.ex = 5;
       },
       [](const CarDataSlots& t) {
         EXPECT_EQ(t.ex, 0);
         EXPECT_EQ(t.exhausts, (std::vector<bool>{true, true, false, false}));
       }},
      {"a negative or out-of-array fitted entry is 0", nullptr,
       [](CarDataSlots& s) {
         s.cc = -2;
         s.st = 40;
       },
       [](const CarDataSlots& t) {
         EXPECT_EQ(t.cc, 0);
         EXPECT_EQ(t.st, 0);
       }},
      {"iscu is not copied", nullptr, [](CarDataSlots& s) { s.iscu = true; },
       [](const CarDataSlots& t) { EXPECT_FALSE(t.iscu); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    SceneManager::CreateEmptyScene("Test");
    SaveManager::ResetLiveCarData();
    if (c.live) c.live(SaveManager::LiveCarData().carDatas[0]);
    StoreCarRecord(c.stored);
    MakeSaveManager();
    c.check(Live());
  }
}

TEST_F(SaveManagerTest, ReenteringTheMenuKeepsTheFirstManagerButReMergesTheLiveRecord) {
  SaveManager* first = MakeSaveManager();
  first->SetPlayerMoney(300);
  first->SaveGameData();
  first->SaveCars();
  Frames(1);
  // A rented rim, fitted but not owned, written at the driving scene's start.
  first->carData->carDatas[0].rm = 4;
  first->SaveCars();
  first->SetPlayerMoney(800);  // not saved: the first manager's memory wins

  SceneManager::CreateEmptyScene("MenuAgain");
  SaveManager* second = MakeSaveManager();
  EXPECT_EQ(SaveManager::instance.get(), first);
  EXPECT_EQ(Live().rm, 0) << "the rented rim is gone";
  Frames(2);
  EXPECT_FALSE(SaveManager::instance.get() != first);
  EXPECT_EQ(FindObjectsOfType<SaveManager>().size(), 1u);
  EXPECT_EQ(FindObjectOfType<SaveManager>(), first);
  EXPECT_EQ(first->PlayerMoney(), 800);
  (void)second;
}

TEST_F(SaveManagerTest, OwnershipQueriesReadTheLiveRecord) {
  using Query = bool (SaveManager::*)(int, int) const;
  const std::pair<CarParts, Query> queries[] = {
      {CarParts::SPOILER, &SaveManager::IsSpoiler},
      {CarParts::CAR_COLOR, &SaveManager::IsCarColor},
      {CarParts::RIM, &SaveManager::IsRim},
      {CarParts::STICKER, &SaveManager::IsSticker},
      {CarParts::HOOD, &SaveManager::IsHood},
      {CarParts::EXHAUST, &SaveManager::IsExhaust},
      {CarParts::BAGGAGE, &SaveManager::IsBaggage},
      {CarParts::WINDOW_COLOR, &SaveManager::IsWindowColor},
      {CarParts::GRILL, &SaveManager::IsGrill},
      {CarParts::ENGINE_SOUND, &SaveManager::IsEngineSound},
  };
  SaveManager* sm = MakeSaveManager();
  for (auto [kind, query] : queries) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_TRUE((sm->*query)(0, 0));
    EXPECT_FALSE((sm->*query)(0, 1));
    sm->carData->carDatas[0].owned(kind)[1] = true;
    EXPECT_TRUE((sm->*query)(0, 1));
    EXPECT_FALSE((sm->*query)(1, 0)) << "no car model 1";
    EXPECT_FALSE((sm->*query)(0, 99));
  }
}

class MoneyTextTest : public SaveManagerTest {
 protected:
  Text* MakeMoneyText() {
    Canvas* canvas = UIFactory::CreateCanvas();
    Text* t = UIFactory::CreateText(canvas->gameObject(), "Money", "", {0.5f, 1}, {}, {200, 50});
    t->gameObject()->AddComponent<MoneyLabel>();
    return t;
  }
};

TEST_F(MoneyTextTest, SettingMoneyRefreshesTheTextAndAnimatesTheChange) {
  struct Case {
    int from, to;
    const char* text;
    bool animates;
    Color color;  // while the animation runs
  };
  const Case cases[] = {
      {0, 1234567, "1,234,567", true, Utils::kMoneyUpColor},
      {2000, 500, "500", true, Color::red()},
      {750, 750, "750", false, Color::white()},
      {10, -40, "-40", true, Color::red()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Engine::Reset();
    SceneManager::CreateEmptyScene("Test");
    Text* text = MakeMoneyText();
    SaveManager* sm = MakeSaveManager();
    sm->SetPlayerMoney(c.from);
    Seconds(1.2);  // let the first change settle
    text->text = "stale";
    sm->SetPlayerMoney(c.to);
    EXPECT_EQ(text->text, c.text);
    EXPECT_EQ(Tween::IsTweening(text->gameObject()), c.animates);
    EXPECT_EQ(text->color, c.color);
    Seconds(1.2);
    EXPECT_EQ(text->color, Color::white());
    EXPECT_NEAR(text->transform().localScale().x, 1.0f, 1e-4f);
  }
  EXPECT_TRUE(SaveFiles().empty()) << "the setter never saves";
}

TEST_F(MoneyTextTest, TheFirstFrameShowsTheLoadedMoney) {
  GameData stored = GameData::FirstRun();
  stored.playerMoney = 2500;
  ASSERT_TRUE(Store().Save(Const::GAME_DATA_FILE, stored));
  Text* text = MakeMoneyText();
  MakeSaveManager();
  EXPECT_EQ(text->text, "");
  Frames(1);
  EXPECT_EQ(text->text, "2,500");
  EXPECT_FALSE(Tween::IsTweening(text->gameObject()));
}

}  // namespace
}  // namespace orv::gametest
