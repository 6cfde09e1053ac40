// Every parking level ships a solution replay; played through the script
// driver in the real scene and physics, it wins its level.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "game/modes/parking_fixture.h"

namespace orv::gametest {
namespace {

std::vector<int> CatalogueLevels() {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/" + kParkingCatalogue);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<int> levels;
  if (j.is_object() && j["levels"].is_array())
    for (size_t i = 1; i <= j["levels"].size(); ++i) levels.push_back(static_cast<int>(i));
  return levels;
}

class ParkingReplays : public ParkingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ParkingReplays, TheSolutionReplayWinsItsLevel) {
  const int level = GetParam();
  const LevelData catalogue = Catalogue();
  ASSERT_LE(level, static_cast<int>(catalogue.levels.size()));
  const int bonus = catalogue.levels[static_cast<size_t>(level - 1)].levelBonus;

  EnterLevel(level, level);
  const int moneyBefore = SaveManager::instance->PlayerMoney();
  Play({{{"at", 0}, {"replay", ReplayPath(level)}}});
  ASSERT_TRUE(RunUntil([&] { return Won() || Lost() || runner()->failureCode() != 0; }, 60))
      << "level " << level << " neither won nor lost in 60 s";
  ASSERT_EQ(runner()->failureCode(), 0) << runner()->failureMessage();
  ASSERT_FALSE(Lost()) << "the replay of level " << level << " hit an obstacle";
  ASSERT_TRUE(Won());

  const int earned = SaveManager::instance->PlayerMoney() - moneyBefore;
  EXPECT_GE(earned, bonus + 100);
  EXPECT_LE(earned, bonus + 299);
  EXPECT_EQ(SaveManager::instance->UnlockedParking(), level + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ParkingReplays, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(ParkingCatalogue, HoldsAtLeastTwentyLevelsOfRisingReward) {
  const std::vector<int> levels = CatalogueLevels();
  ASSERT_GE(levels.size(), 20u);
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/" + kParkingCatalogue);
  nlohmann::json j = nlohmann::json::parse(in);
  for (size_t i = 1; i < j["levels"].size(); ++i)
    EXPECT_GT(j["levels"][i]["levelBonus"].get<int>(), j["levels"][i - 1]["levelBonus"].get<int>());
}

}  // namespace
}  // namespace orv::gametest
