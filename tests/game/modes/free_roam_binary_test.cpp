// The city in the real game binary, headless, from a fresh data folder whose
// progress record holds money: buy the city in the menu, drive into money
// straight ahead of the start, return to the menu, and read the record back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/catalogue.h"
#include "core/const.h"
#include "core/game_data.h"
#include "game/core/game_fixture.h"
#include "platform/save/save_game_store.h"

namespace orv::gametest {
namespace {

constexpr int kStartMoney = 30000;

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

int RunGame(const TempDir& data, const TempDir& out, int seed, const nlohmann::json& script) {
  out.Write("script.json", script.dump());
  const std::string cmd = std::string("'") + ORV_BINARY +
                          "' --headless --fixed-dt 0.0166667 --seed " + std::to_string(seed) +
                          " --data-dir '" + data.path() + "' --script '" + (out / "script.json") +
                          "' > '" + (out / "log.txt") + "' 2>&1";
  return std::system(cmd.c_str());
}

nlohmann::json StoredGameData(const TempDir& data) {
  SaveGameStore store(data.path());
  store.SetEncoding(true, Const::ENCODE_PASSWORD);
  auto text = store.LoadText(Const::GAME_DATA_FILE);
  return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

// A fresh folder: past the first-car screen, money in the progress record.
void Prepare(const TempDir& data) {
  data.Write("prefs.json", R"({"firstCar": {"i": 1}})");
  SaveGameStore store(data.path());
  store.SetEncoding(true, Const::ENCODE_PASSWORD);
  GameData d = GameData::FirstRun();
  d.playerMoney = kStartMoney;
  ASSERT_TRUE(store.Save(Const::GAME_DATA_FILE, d));
}

// Buying the city through its lock, then into the city.
nlohmann::json BuyAndEnter() {
  return {
      {{"at", 0.5}, {"call", "Menu.Play"}},
      {{"at", 1.5}, {"click", "Canvas/GameMode/CityLock"}},
      {{"at", 2.5}, {"click", "Canvas/BuyMapPopUp/Buy"}},
      {{"at", 3.5}, {"click", "Canvas/GameMode/City"}},
      {{"at", 3.5}, {"wait", "GameManager"}, {"timeout", 20}},
  };
}

// Whether a pickup waits on the line the car starts along (20, -32) at 140°.
bool PickupAhead(const nlohmann::json& dump) {
  const float dx = std::sin(140 * 3.14159265f / 180), dz = std::cos(140 * 3.14159265f / 180);
  for (const auto& p : dump["freeRoam"]["pickups"]) {
    const float x = p["position"][0].get<float>() - 20, z = p["position"][2].get<float>() + 32;
    const float along = x * dx + z * dz, off = std::fabs(x * dz - z * dx);
    if (along > 5 && along < 64 && off < 1.2f) return true;
  }
  return false;
}

class FreeRoamBinary : public GameTest {};

TEST_F(FreeRoamBinary, BuyingTheCityDrivingIntoMoneyAndLeavingPaysAThousandAPickup) {
  const int price = Catalogue::Get().priceData.cityPrice;
  ASSERT_LE(price, kStartMoney);

  // The pickups are laid out at random: find a seed that puts one on the
  // start line (the script is the same up to there, so the layout repeats).
  int seed = 0;
  for (int s = 1; s <= 12 && !seed; ++s) {
    TempDir data, out;
    Prepare(data);
    nlohmann::json script = BuyAndEnter();
    script.push_back({{"at", 4.5}, {"dump", out / "city.json"}});
    ASSERT_EQ(RunGame(data, out, s, script), 0) << out.Read("log.txt");
    nlohmann::json d = ReadJson(out / "city.json");
    ASSERT_EQ(d["scene"]["name"], "City") << out.Read("log.txt");
    if (PickupAhead(d)) seed = s;
  }
  ASSERT_NE(seed, 0) << "no seed put a pickup on the start line";

  TempDir data, out;
  Prepare(data);
  nlohmann::json script = BuyAndEnter();
  for (const nlohmann::json& step : nlohmann::json::array({
           {{"at", 4.5},
            {"car", {{"throttle", 0.7}, {"brake", 0}, {"steer", 0}, {"handbrake", 0}}},
            {"for", 6.0}},
           {{"at", 11.0}, {"dump", out / "drive.json"}},
           {{"at", 11.2}, {"call", "Mode.MainMenu"}},
           {{"at", 11.2}, {"wait", "Menu"}, {"timeout", 20}},
           {{"at", 13.0}, {"dump", out / "menu.json"}},
       }))
    script.push_back(step);
  ASSERT_EQ(RunGame(data, out, seed, script), 0) << out.Read("log.txt");

  nlohmann::json drive = ReadJson(out / "drive.json");
  ASSERT_FALSE(drive.is_discarded());
  const int collected = drive["freeRoam"]["collected"].get<int>();
  EXPECT_GE(collected, 1) << drive["car"].dump();
  EXPECT_TRUE(drive["save"]["isCity"].get<bool>());
  EXPECT_EQ(drive["save"]["PlayerMoney"], kStartMoney - price) << "paid before leaving";

  nlohmann::json menu = ReadJson(out / "menu.json");
  EXPECT_EQ(menu["scene"]["index"], 0);
  nlohmann::json stored = StoredGameData(data);
  EXPECT_EQ(stored["playerMoney"], kStartMoney - price + 1000 * collected);
  EXPECT_EQ(stored["isCity"], true);
  EXPECT_EQ(stored["isAirport"], false);
  EXPECT_EQ(menu["save"]["PlayerMoney"], kStartMoney - price + 1000 * collected);
}

}  // namespace
}  // namespace orv::gametest
