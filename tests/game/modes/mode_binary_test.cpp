// The whole road of a new player in the real game binary, headless, from an
// empty data folder: menu, level 1 of a mode by its solution replay, the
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

struct ModeCase {
  const char* name;
  int scene;
  const char* sceneName;
  const char* replay;
  const char* catalogue;
  const char* counter;  // in the progress record
};

class ModeBinary : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeBinary, ANewPlayerWinsLevelOneAndTheMoneyAndCounterAreSaved) {
  const ModeCase& m = GetParam();
  TempDir data, out;
  data.Write("prefs.json", R"({"firstCar": {"i": 1}})");
  nlohmann::json steps = ReadJson(std::string(ORV_SOURCE_DIR) + "/" + m.replay);
  ASSERT_TRUE(steps.is_array());
  const double replayEnd = steps.back()["at"].get<double>();
  const std::string dump = out / "dump.json";
  nlohmann::json script = {
      {{"at", 0.5}, {"call", "Menu.SelectMode"}, {"arg", m.scene}},
      {{"at", 0.5}, {"wait", "GameManager"}, {"timeout", 20}},
      {{"at", 0.5}, {"replay", m.replay}},
      // Well after the replay's last step, however long the scene took to load.
      {{"at", replayEnd + 8}, {"wait", "Canvas/Completed"}, {"timeout", 20}},
      {{"at", replayEnd + 8}, {"dump", dump}},
  };
  out.Write("script.json", script.dump());
  const std::string cmd = std::string("'") + ORV_BINARY + "' --headless --seed 1 --data-dir '" +
                          data.path() + "' --script '" + (out / "script.json") + "' > '" +
                          (out / "log.txt") + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << out.Read("log.txt");

  nlohmann::json d = ReadJson(dump);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["scene"]["name"], m.sceneName);
  bool completedActive = false;
  for (const auto& o : d["objects"])
    if (o["path"] == "Canvas/Completed") completedActive = o["active"].get<bool>();
  EXPECT_TRUE(completedActive);

  nlohmann::json catalogue = ReadJson(std::string(ORV_SOURCE_DIR) + "/" + m.catalogue);
  const int bonus = catalogue["levels"][0]["levelBonus"].get<int>();
  const int money = d["save"]["PlayerMoney"].get<int>();
  EXPECT_GE(money, bonus + 100);
  EXPECT_LE(money, bonus + 299);

  SaveGameStore store(data.path());
  store.SetEncoding(true, Const::ENCODE_PASSWORD);
  auto gd = store.LoadText(Const::GAME_DATA_FILE);
  ASSERT_TRUE(gd);
  nlohmann::json saved = nlohmann::json::parse(*gd);
  EXPECT_EQ(saved[m.counter], 2) << *gd;
  EXPECT_EQ(saved["playerMoney"], money) << *gd;
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ModeBinary,
    ::testing::Values(ModeCase{"Parking", 1, "Parking", "assets/replays/parking/1.json",
                               "assets/data/levels/parking.json", "unlockedParking"},
                      ModeCase{"Slalom", 2, "Slalom", "assets/replays/slalom/1.json",
                               "assets/data/levels/slalom.json", "unlockedSlalom"},
                      ModeCase{"Stunt", 7, "Stunt", "assets/replays/stunt/1.json",
                               "assets/data/levels/stunt.json", "unlockedStunt"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv::gametest
