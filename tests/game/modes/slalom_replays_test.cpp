// Every slalom course ships a solution replay; played through the script
// driver in the real scene and physics, it passes every gate in time.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include "game/modes/slalom_fixture.h"

namespace orv::gametest {
namespace {

std::vector<int> CatalogueLevels() {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/" + kSlalomCatalogue);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<int> levels;
  if (j.is_object() && j["levels"].is_array())
    for (size_t i = 1; i <= j["levels"].size(); ++i) levels.push_back(static_cast<int>(i));
  return levels;
}

class SlalomReplays : public SlalomTest, public ::testing::WithParamInterface<int> {};

TEST_P(SlalomReplays, TheSolutionReplayPassesEveryGateInTime) {
  const int level = GetParam();
  const LevelDataSlalom catalogue = Catalogue();
  ASSERT_LE(level, static_cast<int>(catalogue.levels.size()));
  const LevelsSlalom& entry = catalogue.levels[static_cast<size_t>(level - 1)];

  EnterLevel(level, level);
  const int moneyBefore = SaveManager::instance->PlayerMoney();
  Play({{{"at", 0}, {"replay", ReplayPath(level)}}});
  ASSERT_TRUE(RunUntil([&] { return Won() || Lost() || runner()->failureCode() != 0; },
                       entry.levelTime + 5))
      << "level " << level << " neither won nor lost";
  ASSERT_EQ(runner()->failureCode(), 0) << runner()->failureMessage();
  ASSERT_FALSE(Lost()) << "level " << level << ": gate " << manager()->currentFlag << " of "
                       << manager()->totalFlags
                       << (manager()->isCrashed ? ", crashed" : ", time up");
  ASSERT_TRUE(Won());
  EXPECT_EQ(manager()->currentFlag, manager()->totalFlags);

  const int earned = SaveManager::instance->PlayerMoney() - moneyBefore;
  EXPECT_GE(earned, entry.levelBonus + 100);
  EXPECT_LE(earned, entry.levelBonus + 299);
  EXPECT_EQ(SaveManager::instance->UnlockedSlalom(), level + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SlalomReplays, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(SlalomCatalogue, HoldsTwentyDifferentCoursesOfRisingRewardAndGateCount) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/" + kSlalomCatalogue);
  nlohmann::json j = nlohmann::json::parse(in);
  ASSERT_GE(j["levels"].size(), 20u);
  std::set<std::string> layouts;
  size_t firstGates = 0, lastGates = 0;
  for (size_t i = 0; i < j["levels"].size(); ++i) {
    if (i > 0) {
      EXPECT_GT(j["levels"][i]["levelBonus"].get<int>(),
                j["levels"][i - 1]["levelBonus"].get<int>());
    }
    std::string error;
    auto file = SlalomLevelBuilder::LoadFile(
        LevelBuilder::FileOf(j["levels"][i]["levelTemplate"].get<std::string>()), &error);
    ASSERT_TRUE(file) << error;
    nlohmann::json gates = nlohmann::json::array();
    for (const auto& g : file->gates) gates.push_back({g.at.x, g.at.y, g.width});
    layouts.insert(gates.dump() + std::to_string(file->obstacles.size()));
    (i == 0 ? firstGates : lastGates) = file->gates.size();
  }
  EXPECT_EQ(layouts.size(), j["levels"].size()) << "two levels share a course";
  EXPECT_GT(lastGates, firstGates);
}

}  // namespace
}  // namespace orv::gametest
