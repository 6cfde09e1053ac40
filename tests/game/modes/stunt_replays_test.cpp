// Every stunt course ships a solution replay; played through the script
// driver in the real scene and physics, it comes to rest in the finish zone.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include "game/modes/stunt_fixture.h"

namespace orv::gametest {
namespace {

std::vector<int> CatalogueLevels() {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/" + kStuntCatalogue);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<int> levels;
  if (j.is_object() && j["levels"].is_array())
    for (size_t i = 1; i <= j["levels"].size(); ++i) levels.push_back(static_cast<int>(i));
  return levels;
}

class StuntReplays : public StuntTest, public ::testing::WithParamInterface<int> {};

TEST_P(StuntReplays, TheSolutionReplayComesToRestInTheFinishZone) {
  const int level = GetParam();
  EnterLevel(level, level);
  const int moneyBefore = SaveManager::instance->PlayerMoney();
  Play({{{"at", 0}, {"replay", ReplayPath(level)}}});
  ASSERT_TRUE(
      RunUntil([&] { return Won() || Lost() || Offered() || runner()->failureCode() != 0; }, 90))
      << "level " << level << " neither won nor fell";
  ASSERT_EQ(runner()->failureCode(), 0) << runner()->failureMessage();
  ASSERT_FALSE(Lost() || Offered()) << "level " << level << ": the car fell off";
  ASSERT_TRUE(Won());

  const int bonus = GameManagerStunt::StuntBonus(level - 1);
  const int earned = SaveManager::instance->PlayerMoney() - moneyBefore;
  EXPECT_GE(earned, bonus + 100);
  EXPECT_LE(earned, bonus + 299);
  EXPECT_EQ(SaveManager::instance->UnlockedStunt(), level + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StuntReplays, ::testing::ValuesIn(CatalogueLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(StuntCatalogue, HoldsTwentyDifferentCoursesPayingTheirStuntBonusEachWithACheckpoint) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/" + kStuntCatalogue);
  nlohmann::json j = nlohmann::json::parse(in);
  ASSERT_GE(j["levels"].size(), 20u);
  std::set<std::string> layouts;
  for (size_t i = 0; i < j["levels"].size(); ++i) {
    // The catalogue's reward is the stunt bonus the level pays.
    EXPECT_EQ(j["levels"][i]["levelBonus"].get<int>(),
              GameManagerStunt::StuntBonus(static_cast<int>(i)));
    std::string error;
    auto file = StuntLevelBuilder::LoadFile(
        LevelBuilder::FileOf(j["levels"][i]["levelTemplate"].get<std::string>()), &error);
    ASSERT_TRUE(file) << error;
    EXPECT_FALSE(file->checkpoints.empty()) << "level " << i + 1;
    nlohmann::json pieces = nlohmann::json::array();
    for (const auto& p : file->pieces)
      pieces.push_back({p.to.x, p.to.y, p.to.z, p.width, p.bank, p.rails});
    layouts.insert(pieces.dump());
  }
  EXPECT_EQ(layouts.size(), j["levels"].size()) << "two levels share a course";
}

}  // namespace
}  // namespace orv::gametest
