// Which catalogue entry a level number plays, and when a win unlocks the next.
#include "modes/level_index.h"

#include <gtest/gtest.h>

#include "modes/mode_manager.h"
#include "modes/result_panel_policy.h"
#include "platform/core/random.h"

namespace orv {
namespace {

TEST(LevelIndex, ParkingAndStuntSkipTheirFirstLevelsOnceTheCatalogueRunsOut) {
  struct Case {
    const char* mode;
    int level, count, index;
  } cases[] = {
      {"parking", 1, 60, 0},    {"parking", 60, 60, 59}, {"parking", 61, 60, 8},
      {"parking", 112, 60, 59}, {"parking", 113, 60, 4}, {"parking", 169, 60, 4},
      {"parking", 23, 22, 4},   {"parking", 57, 22, 20}, {"stunt", 1, 20, 0},
      {"stunt", 20, 20, 19},    {"stunt", 21, 20, 17},   {"stunt", 24, 20, 0},
      {"stunt", 45, 20, 1},
  };
  for (const Case& c : cases) {
    const bool parking = std::string(c.mode) == "parking";
    const int index =
        parking ? LevelIndex::Parking(c.level, c.count) : LevelIndex::Stunt(c.level, c.count);
    EXPECT_EQ(index, c.index) << c.mode << " level " << c.level << " of " << c.count;
  }
}

TEST(LevelIndex, EveryParkingLevelNumberPlaysAnEntryOfTheCatalogue) {
  for (int count : {5, 22, 60})
    for (int level = 1; level < 1000; ++level) {
      const int index = LevelIndex::Parking(level, count);
      ASSERT_GE(index, 0) << level;
      ASSERT_LT(index, count) << level;
    }
}

TEST(LevelIndex, DriftAndSlalomGoRoundInCycles) {
  struct Case {
    int level, index, cycle;
  } cases[] = {{1, 0, 0}, {30, 29, 0}, {31, 0, 1}, {45, 14, 1}, {61, 0, 2}};
  for (const Case& c : cases) {
    for (auto cycled : {LevelIndex::Drift(c.level, 30), LevelIndex::Slalom(c.level, 30)}) {
      EXPECT_EQ(cycled.index, c.index) << c.level;
      EXPECT_EQ(cycled.cycle, c.cycle) << c.level;
    }
  }
}

TEST(UnlockAfterWin, OnlyTheHighestLevelReachedMovesTheCounterOn) {
  struct Case {
    int unlocked, levelIndex, after;
  } cases[] = {{1, 0, 2}, {7, 2, 7}, {13, 12, 14}, {20, 12, 20}};
  for (const Case& c : cases)
    EXPECT_EQ(ModeManager::UnlockAfterWin(c.unlocked, c.levelIndex), c.after)
        << c.unlocked << " after winning index " << c.levelIndex;
}

TEST(ResultPanelPolicy, InterstitialChancesFollowTheirDraws) {
  Random::InitState(7);
  auto share = [](ResultPanelPolicy::Chance c) {
    int shown = 0;
    for (int i = 0; i < 3000; ++i) shown += c.Draw() ? 1 : 0;
    return shown / 3000.0;
  };
  EXPECT_EQ(share(ResultPanelPolicy::For(LevelMode::Parking).interstitialOnSuccess), 0);
  EXPECT_EQ(share(ResultPanelPolicy::For(LevelMode::Slalom).interstitialOnSuccess), 1);
  EXPECT_NEAR(share(ResultPanelPolicy::For(LevelMode::Drift).interstitialOnSuccess), 0.5, 0.05);
  EXPECT_NEAR(share(ResultPanelPolicy::For(LevelMode::Stunt).interstitialOnSuccess), 1.0 / 3, 0.05);
  EXPECT_FLOAT_EQ(ResultPanelPolicy::For(LevelMode::Stunt).dimSuccess, 0.9f);
  EXPECT_FLOAT_EQ(ResultPanelPolicy::For(LevelMode::Stunt).dimContinueOffer, 0.7f);
}

}  // namespace
}  // namespace orv
