// The whole road of a new player in the real game binary, headless, from an
// empty data folder: menu, drift level 1 by its solution replay, the
// completed panel, the money and the unlock counter saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/const.h"
#include "game/core/game_fixture.h"
#include "platform/save/save_game_store.h"

namespace orv::gametest {
namespace {

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(DriftBinary, ANewPlayerDriftsLevelOneAndTheMoneyAndCounterAreSaved) {
  TempDir data, out;
  data.Write("prefs.json", R"({"firstCar": {"i": 1}})");
  const std::string replay = "assets/replays/drift/1.json";
  nlohmann::json catalogue =
      ReadJson(std::string(ORV_SOURCE_DIR) + "/assets/data/levels/drift.json");
  ASSERT_TRUE(catalogue.is_object());
  const double levelTime = catalogue["levels"][0]["levelTime"].get<double>();
  const std::string dump = out / "dump.json";
  nlohmann::json script = {
      {{"at", 0.5}, {"call", "Menu.SelectMode"}, {"arg", 3}},
      {{"at", 0.5}, {"wait", "GameManager"}, {"timeout", 20}},
      {{"at", 0.5}, {"replay", replay}},
      // After the level's time, however long the scene took to load.
      {{"at", levelTime + 3}, {"wait", "Canvas/Completed"}, {"timeout", 20}},
      {{"at", levelTime + 5}, {"dump", dump}},
  };
  out.Write("script.json", script.dump());
  const std::string cmd = std::string("'") + ORV_BINARY + "' --headless --seed 1 --data-dir '" +
                          data.path() + "' --script '" + (out / "script.json") + "' > '" +
                          (out / "log.txt") + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << out.Read("log.txt");

  nlohmann::json d = ReadJson(dump);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["scene"]["name"], "Drift");
  bool completedActive = false, tryAgainActive = true;
  std::string score, combo, total;
  for (const auto& o : d["objects"]) {
    if (o["path"] == "Canvas/Completed") completedActive = o["active"].get<bool>();
    if (o["path"] == "Canvas/GameOver") tryAgainActive = o["active"].get<bool>();
    if (o["path"] == "Canvas/Completed/Earning/Value") score = o["text"];
    if (o["path"] == "Canvas/Completed/Extra/Value") combo = o["text"];
    if (o["path"] == "Canvas/Completed/Total/Value") total = o["text"];
  }
  EXPECT_TRUE(completedActive);
  EXPECT_FALSE(tryAgainActive);

  // The result lines: the score reached the target, and the total is the
  // level bonus, the score's share and 120 a combo step.
  const int bonus = catalogue["levels"][0]["levelBonus"].get<int>();
  const int target = catalogue["levels"][0]["targetScore"].get<int>();
  ASSERT_FALSE(score.empty());
  ASSERT_NE(combo.find(" x 120"), std::string::npos) << combo;
  const int points = std::stoi(score), steps = std::stoi(combo);
  EXPECT_GE(points, target);
  const int paid = bonus + (points <= 5000 ? points / 10 : points / 20) + 120 * steps;
  EXPECT_EQ(total, std::to_string(paid));
  const int money = d["save"]["PlayerMoney"].get<int>();
  EXPECT_EQ(money, paid);

  SaveGameStore store(data.path());
  store.SetEncoding(true, Const::ENCODE_PASSWORD);
  auto gd = store.LoadText(Const::GAME_DATA_FILE);
  ASSERT_TRUE(gd);
  nlohmann::json saved = nlohmann::json::parse(*gd);
  EXPECT_EQ(saved["unlockedDrift"], 2) << *gd;
  EXPECT_EQ(saved["playerMoney"], money) << *gd;
}

}  // namespace
}  // namespace orv::gametest
