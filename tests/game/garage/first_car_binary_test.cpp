// The real game binary, headless, on a fresh data folder: a first car taken
// from the marketplace, then a rim bought in the garage with money given
// through the save store between the runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "core/catalogue.h"
#include "core/const.h"
#include "core/game_data.h"
#include "game/core/game_fixture.h"
#include "platform/save/save_game_store.h"

namespace orv::gametest {
namespace {

int RunGame(const TempDir& data, const std::string& args) {
  std::string cmd = std::string("'") + ORV_BINARY + "' --headless --seed 1 --data-dir '" +
                    data.path() + "' " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str());
}

nlohmann::json ReadDump(const TempDir& d, const std::string& name) {
  return nlohmann::json::parse(d.Read(name), nullptr, false);
}

const nlohmann::json* ObjectAt(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

// Runs a script of steps given as JSON text, with `out` holding the dumps.
int RunScript(const TempDir& data, const TempDir& out, const std::string& steps) {
  out.Write("script.json", steps);
  return RunGame(data, "--script '" + (out / "script.json") + "'");
}

TEST(FirstCarBinaryTest, AFirstCarFromTheMarketThenABoughtRimIsOwnedAndFitted) {
  TempDir data, out;
  // Which adverts were drawn: the first row's examine button.
  ASSERT_EQ(RunGame(data, "--frames 5 --dump '" + (out / "market.json") + "'"), 0);
  nlohmann::json market = ReadDump(out, "market.json");
  ASSERT_FALSE(market.is_discarded());
  std::string examine;
  for (const auto& o : market["objects"]) {
    std::string p = o.value("path", "");
    if (p.starts_with("BuyFirstCar/Scroll/Content/") && p.ends_with("/Examine")) {
      examine = p;
      break;
    }
  }
  ASSERT_FALSE(examine.empty()) << "no advert rows";

  ASSERT_EQ(RunScript(data, out,
                      R"([{"at": 0.5, "click": ")" + examine + R"("},
                          {"at": 1.0, "wait": "BuyFirstCar/Details/BuyThis", "timeout": 5},
                          {"at": 1.2, "click": "BuyFirstCar/Details/BuyThis"},
                          {"at": 5.0, "dump": ")" +
                          (out / "taken.json") + R"("}])"),
            0);
  nlohmann::json taken = ReadDump(out, "taken.json");
  ASSERT_FALSE(taken.is_discarded());
  EXPECT_EQ(taken["prefs"].value("firstCar", 0), 1);
  EXPECT_EQ(ObjectAt(taken, "BuyFirstCar/Details"), nullptr) << "the marketplace closed";
  EXPECT_TRUE(data.Has("cd"));
  EXPECT_TRUE(data.Has("fc"));

  // Money for the rim, written the way the game writes it.
  const int price = Catalogue::Get().priceData.rimPrices.at(3);
  SaveGameStore store(data.path());
  store.SetEncoding(true, Const::ENCODE_PASSWORD);
  GameData progress = store.Load(Const::GAME_DATA_FILE, GameData::FirstRun());
  progress.playerMoney = price + 250;
  ASSERT_TRUE(store.Save(Const::GAME_DATA_FILE, progress));
  ASSERT_FALSE(store.Load(Const::CAR_DATA_FILE, CarData{}).carDatas.at(0).rims.at(3))
      << "pick a rim the adverts do not grant";

  ASSERT_EQ(RunScript(data, out,
                      R"([
      {"at": 0.5, "click": "Canvas/Down/Customize"},
      {"at": 1.2, "click": "Canvas/Customize/Rim"},
      {"at": 1.4, "wait": "Canvas/RimPanel/List/Content/3", "timeout": 5},
      {"at": 2.0, "click": "Canvas/RimPanel/List/Content/3"},
      {"at": 2.4, "click": "Canvas/BuyPart"},
      {"at": 2.6, "wait": "Canvas/BuyPopUp/Yes", "timeout": 5},
      {"at": 3.2, "click": "Canvas/BuyPopUp/Yes"},
      {"at": 4.5, "dump": ")" +
                          (out / "bought.json") + R"("}])"),
            0);
  nlohmann::json bought = ReadDump(out, "bought.json");
  ASSERT_FALSE(bought.is_discarded());
  EXPECT_EQ(bought["save"]["PlayerMoney"], 250);
  const nlohmann::json* lock = ObjectAt(bought, "Canvas/RimPanel/List/Content/3/Lock");
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->value("active", true)) << "the lock icon cleared";
  const nlohmann::json* buy = ObjectAt(bought, "Canvas/BuyPart");
  ASSERT_NE(buy, nullptr);
  EXPECT_FALSE(buy->value("active", true));

  CarData cars = store.Load(Const::CAR_DATA_FILE, CarData{});
  ASSERT_FALSE(cars.carDatas.empty());
  EXPECT_TRUE(cars.carDatas[0].rims.at(3)) << "owned";
  EXPECT_EQ(cars.carDatas[0].rm, 3) << "fitted";
  EXPECT_EQ(store.Load(Const::GAME_DATA_FILE, GameData{}).playerMoney, 250);
}

}  // namespace
}  // namespace orv::gametest
