// Every drift level ships a solution replay; played through the script
// driver in the real scene and physics, it reaches the level's target
// before the time runs out, and the catalogue rises in difficulty.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include "game/modes/drift_fixture.h"

namespace orv::gametest {
namespace {

nlohmann::json CatalogueJson() {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/" + kDriftCatalogue);
  return nlohmann::json::parse(in, nullptr, false);
}

std::vector<int> CatalogueLevels() {
  nlohmann::json j = CatalogueJson();
  std::vector<int> levels;
  if (j.is_object() && j["levels"].is_array())
    for (size_t i = 1; i <= j["levels"].size(); ++i) levels.push_back(static_cast<int>(i));
  return levels;
}

class DriftReplays : public DriftTest, public ::testing::WithParamInterface<int> {};

TEST_P(DriftReplays, TheSolutionReplayReachesTheTargetInTime) {
  const int level = GetParam();
  const LevelDataDrift catalogue = Catalogue();
  ASSERT_LE(level, static_cast<int>(catalogue.levels.size()));
  const LevelsDrift& entry = catalogue.levels[static_cast<size_t>(level - 1)];

  EnterLevel(level, level);
  const int moneyBefore = SaveManager::instance->PlayerMoney();
  Play({{{"at", 0}, {"replay", ReplayPath(level)}}});
  ASSERT_TRUE(RunUntil([&] { return Won() || Lost() || runner()->failureCode() != 0; },
                       entry.levelTime + 5))
      << "level " << level << " did not end with its time";
  ASSERT_EQ(runner()->failureCode(), 0) << runner()->failureMessage();
  ASSERT_TRUE(Won()) << "level " << level << ": " << manager()->totalDriftScore << " of "
                     << manager()->targetScore;
  EXPECT_GE(manager()->totalDriftScore, entry.targetScore);

  const int bonus = LevelDataDrift::Bonus(entry.levelBonus, level - 1);
  EXPECT_EQ(SaveManager::instance->PlayerMoney() - moneyBefore,
            LevelDataDrift::Earnings(manager()->totalDriftScore, bonus, manager()->comboCount));
  EXPECT_EQ(SaveManager::instance->UnlockedDrift(), level + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, DriftReplays, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(DriftCatalogue, TwentyLevelsOnFourTracksGetHarder) {
  nlohmann::json j = CatalogueJson();
  ASSERT_TRUE(j.is_object());
  const auto& levels = j["levels"];
  ASSERT_GE(levels.size(), 20u);
  std::set<std::string> tracks;
  std::set<int> maps;
  for (size_t i = 0; i < levels.size(); ++i) {
    tracks.insert(levels[i]["levelTemplate"].get<std::string>());
    maps.insert(levels[i]["barrierMapIndex"].get<int>());
    EXPECT_GT(levels[i]["maxTargetScore"].get<int>(), levels[i]["targetScore"].get<int>()) << i;
    if (i == 0) continue;
    // Harder: more points a second are needed, and the reward grows.
    const auto rate = [&](size_t k) {
      return levels[k]["targetScore"].get<double>() / levels[k]["levelTime"].get<double>();
    };
    EXPECT_GE(rate(i), rate(i - 1)) << "level " << i + 1;
    EXPECT_GT(levels[i]["levelBonus"].get<int>(), levels[i - 1]["levelBonus"].get<int>());
  }
  EXPECT_GE(tracks.size(), 4u);
  EXPECT_GE(maps.size(), 4u);
}

}  // namespace
}  // namespace orv::gametest
