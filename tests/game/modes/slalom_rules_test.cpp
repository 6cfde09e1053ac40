// The rules of a slalom run in the real scene and physics: the time limit
// and how it shrinks, which crossings pass a gate, what ends a run and what
// a win pays.
#include <gtest/gtest.h>

#include "game/modes/slalom_fixture.h"
#include "modes/car_crash.h"
#include "modes/slalom_trigger.h"
#include "platform/core/engine.h"
#include "vehicle/car_scene_manager.h"

namespace orv::gametest {
namespace {

class SlalomRules : public SlalomTest {
 protected:
  void SetUp() override {
    SlalomTest::SetUp();
    UseAds(1);
  }
  GameObject* Gate(int i) { return gates()->flags.at(static_cast<size_t>(i)).get(); }
  std::vector<int> ShownGates() {
    std::vector<int> shown;
    for (size_t i = 0; i < gates()->flags.size(); ++i)
      if (gates()->flags[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }
  // Puts the car `before` metres in front of gate `i`'s centre, `side`
  // metres to its right, facing through it, and lets the transport hold end.
  void Approach(int i, float before, float side) {
    Transform& g = Gate(i)->transform();
    const Vector3 fwd = g.rotation() * Vector3::forward();
    const Vector3 right = g.rotation() * Vector3::right();
    car()->Transport(g.position() - fwd * before + right * side, g.rotation());
    Seconds(0.6);
  }
  // Sends the car through at `speed` m/s, straight along the gate's axis.
  void Launch(int i, float speed) {
    car()->rigidbody()->SetVelocity(Gate(i)->transform().rotation() * Vector3::forward() * speed);
  }
};

// ---- the time limit ------------------------------------------------------------------

TEST(SlalomTimeLimit, ShrinksInTheRoundsPastTheLastLevel) {
  struct Case {
    float levelTime, maxMargin;
    int cycle;
    float limit;
  } cases[] = {
      {60, 12, 0, 60}, {60, 12, 1, 57}, {60, 12, 2, 55},   {60, 12, 3, 50},
      {60, 12, 7, 50}, {45, 9, 1, 43},  {45, 9, 2, 41.5f}, {45, 9, 3, 38},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(GameManagerSlalom::LevelTime(c.levelTime, c.maxMargin, c.cycle), c.limit)
        << c.levelTime << " " << c.maxMargin << " round " << c.cycle;
}

TEST_F(SlalomRules, LevelsPastTheCatalogueReplayItsCoursesWithLessTime) {
  const LevelDataSlalom catalogue = Catalogue();
  const int count = static_cast<int>(catalogue.levels.size());
  const LevelsSlalom& first = catalogue.levels[0];
  struct Case {
    int level, index;
    float limit;
  } cases[] = {
      {1, 0, first.levelTime},
      {count + 1, 0, first.levelTime - first.maxMargin / 3 + 1},
      {2 * count + 1, 0, first.levelTime - first.maxMargin / 2 + 1},
      {3 * count + 1, 0, first.levelTime - first.maxMargin + 2},
      {5 * count + 2, 1, catalogue.levels[1].levelTime - catalogue.levels[1].maxMargin + 2},
  };
  for (const Case& c : cases) {
    SetUp();
    EnterLevel(c.level);
    EXPECT_EQ(manager()->realLevelIndex, c.index) << "level " << c.level;
    EXPECT_NEAR(manager()->totalTime, c.limit, 0.05f) << "level " << c.level;
    TearDown();
  }
}

TEST_F(SlalomRules, RunningOutOfTimeLosesTheRunAndTheWarningPlaysOnce) {
  EnterLevel(1);
  manager()->totalTime = 10.5f;
  Seconds(0.4);
  EXPECT_TRUE(manager()->doOnce);
  Seconds(0.3);
  EXPECT_FALSE(manager()->doOnce);
  EXPECT_GT(manager()->timeSec->color.r, 0.9f);
  EXPECT_LT(manager()->timeSec->color.g, 0.3f);
  EXPECT_EQ(manager()->timeSec->text, "09");
  ASSERT_TRUE(RunUntil([&] { return Lost(); }, 11));
  EXPECT_FALSE(manager()->isCrashed);
  EXPECT_EQ(manager()->failReason->text, "Time is up");
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 0);
  EXPECT_EQ(SaveManager::instance->UnlockedSlalom(), 1);
  Seconds(0.3);
  EXPECT_TRUE(InterstitialShown());
}

// ---- passing gates ---------------------------------------------------------------------

TEST(SlalomGateLine, CountsAPathThroughTheGapAndNothingElse) {
  const Vector3 a{-2, 0, 10}, b{2, 0, 10};
  struct Case {
    const char* name;
    Vector3 from, to;
    bool crosses;
  } cases[] = {
      {"straight through", {0, 0, 9.5f}, {0, 0, 10.5f}, true},
      {"one long step over the line", {0.5f, 0, 2}, {-0.5f, 0, 18}, true},
      {"backwards", {1, 0, 11}, {1, 0, 9}, true},
      {"ending on the line", {0, 0, 9}, {0, 0, 10}, true},
      {"short of the line", {0, 0, 8}, {0, 0, 9.9f}, false},
      {"outside the left post", {-2.5f, 0, 9}, {-2.5f, 0, 11}, false},
      {"outside the right post, fast", {3, 0, 0}, {3, 0, 30}, false},
      {"along the line", {-1, 0, 10}, {1, 0, 10}, false},
      {"height does not matter", {0, 4, 9}, {0, -1, 11}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SlalomTrigger::Crosses(c.from, c.to, a, b), c.crosses) << c.name;
}

TEST_F(SlalomRules, OnlyTheCurrentGateStandsAndPassingItShowsTheNext) {
  EnterLevel(2);
  EXPECT_EQ(ShownGates(), std::vector<int>{0});
  Approach(0, 4, 0);
  Hold(0.5f, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return manager()->currentFlag == 1; }, 5));
  EXPECT_EQ(ShownGates(), std::vector<int>{1});
  EXPECT_EQ(gates()->current, 1);
  EXPECT_FALSE(Lost());
}

TEST_F(SlalomRules, AGateCountsAtAnySpeedTheCarReaches) {
  // 64 m/s is the top speed the gearing allows at the red line; 150 m/s
  // covers more than the trigger volume's depth in one physics step.
  for (float speed : {8.0f, 30.0f, 64.0f, 150.0f}) {
    SetUp();
    EnterLevel(1);
    Approach(0, 2, 0);
    Launch(0, speed);
    Seconds(0.4);
    EXPECT_EQ(manager()->currentFlag, 1) << speed << " m/s";
    EXPECT_FALSE(Gate(0)->activeSelf()) << speed << " m/s";
    TearDown();
  }
}

TEST_F(SlalomRules, DrivingRoundAGateDoesNotPassIt) {
  for (float side : {-4.5f, 4.5f}) {
    SetUp();
    EnterLevel(1);
    const float half = Course(1).gates[0].width / 2;
    Approach(0, 6, side < 0 ? side - half + 2.5f : side + half - 2.5f);
    Launch(0, 20);
    Seconds(1.5);
    EXPECT_EQ(manager()->currentFlag, 0) << "side " << side;
    EXPECT_TRUE(Gate(0)->activeSelf()) << "side " << side;
    EXPECT_FALSE(manager()->isCrashed) << "side " << side;
    TearDown();
  }
}

// ---- ending a run ----------------------------------------------------------------------

TEST_F(SlalomRules, TouchingAGatePostEndsTheRun) {
  EnterLevel(1);
  const float half = Course(1).gates[0].width / 2;
  Approach(0, 5, half + SlalomLevelBuilder::kPostSize / 2);  // the right post dead ahead
  Hold(0.6f, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return Lost(); }, 5)) << "the car never touched the post";
  EXPECT_TRUE(manager()->isCrashed);
  EXPECT_EQ(manager()->failReason->text, "You crashed");
  EXPECT_FALSE(manager()->updateControl);
  EXPECT_FALSE(car()->canControl);
  EXPECT_FALSE(Won());
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 0);
  Seconds(0.3);
  EXPECT_TRUE(InterstitialShown());
}

TEST_F(SlalomRules, ACrashJustBeforeTheLastGateLosesAndAfterItChangesNothing) {
  for (bool crashFirst : {true, false}) {
    SetUp();
    EnterLevel(1);
    Frames(1);  // the gate sequence starts with the level's first full frame
    const int last = manager()->totalFlags - 1;
    for (int i = 0; i < last; ++i) manager()->ShowNextSlalom();
    if (crashFirst) CarCrash::OnCarCrash.Raise();
    Approach(last, 3, 0);
    Launch(last, 10);
    if (!crashFirst) {
      ASSERT_TRUE(RunUntil([&] { return Won(); }, 2));
      CarCrash::OnCarCrash.Raise();
    }
    Seconds(1);
    EXPECT_EQ(Won(), !crashFirst);
    EXPECT_EQ(Lost(), crashFirst);
    EXPECT_EQ(SaveManager::instance->UnlockedSlalom(), crashFirst ? 1 : 2);
    TearDown();
  }
}

TEST_F(SlalomRules, AWinPaysTheBonusPlusOneToTwoHundredNinetyNineAndUnlocksTheNextLevel) {
  struct Case {
    int level, unlocked, unlockedAfter;
  } cases[] = {{1, 1, 2}, {1, 7, 7}};
  for (const Case& c : cases) {
    SetUp();
    EnterLevel(c.level, c.unlocked);
    const int before = SaveManager::instance->PlayerMoney();
    Play({{{"at", 0}, {"replay", ReplayPath(c.level)}}});
    ASSERT_TRUE(RunUntil([&] { return Won() || Lost(); }, 40));
    ASSERT_TRUE(Won());
    const int bonus = Catalogue().levels[0].levelBonus;
    const int money = SaveManager::instance->PlayerMoney() - before;
    EXPECT_GE(money, bonus + 100);
    EXPECT_LE(money, bonus + 299);
    Seconds(1.6);  // the count-ups end on the credited amount
    EXPECT_EQ(manager()->totalText->text, std::to_string(money));
    EXPECT_EQ(manager()->slalomScoreText->text, std::to_string(bonus));
    EXPECT_EQ(SaveManager::instance->UnlockedSlalom(), c.unlockedAfter);
    EXPECT_TRUE(dir.Has("gd"));
    EXPECT_TRUE(InterstitialShown());
    TearDown();
  }
}

}  // namespace
}  // namespace orv::gametest
