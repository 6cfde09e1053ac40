// The rules of a stunt run in the real scene and physics: the stunt bonus,
// what a finish needs, falls and the continue by rewarded ad, and the reset
// button's cool-down.
#include <gtest/gtest.h>

#include "game/modes/stunt_fixture.h"
#include "modes/stunt_cp.h"
#include "modes/stunt_fall_trigger.h"
#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/ops.h"
#include "platform/scene_physics/collider.h"
#include "platform/ui/image.h"

namespace orv::gametest {
namespace {

class StuntRules : public StuntTest {
 protected:
  void SetUp() override {
    StuntTest::SetUp();
    UseAds(1);
  }
  // Drives level 1's replay until the car has passed its checkpoint.
  void PassTheCheckpoint() {
    Play({{{"at", 0}, {"replay", ReplayPath(1)}}});
    ASSERT_TRUE(RunUntil([&] { return manager()->latestCp.get() != nullptr; }, 20));
    Play(nlohmann::json::array());
  }
  // Puts the car beside the course, over the water.
  void DropOffTheCourse() { car()->Transport({25, 0.5f, 20}, Quaternion{}); }
  bool Upright() { return (car()->transform().rotation() * Vector3::up()).y > 0.99f; }
  bool Frozen() { return car()->rigidbody()->isKinematic(); }
};

// ---- the stunt bonus -------------------------------------------------------------------

TEST(StuntBonus, RisesFiveHundredALevelUpToFifteenThousand) {
  struct Case {
    int realLevelIndex, bonus;
  } cases[] = {{0, 500}, {1, 1000}, {17, 9000}, {19, 10000}, {28, 14500}, {29, 15000}, {60, 15000}};
  for (const Case& c : cases)
    EXPECT_EQ(GameManagerStunt::StuntBonus(c.realLevelIndex), c.bonus) << c.realLevelIndex;
}

TEST_F(StuntRules, LevelsPastTheCatalogueSkipTheFirstThreeAndPayTheirEntrysBonus) {
  const int count = static_cast<int>(Catalogue().levels.size());
  struct Case {
    int level, index, bonus;
  } cases[] = {
      {1, 0, 500}, {count, count - 1, 500 * count}, {count + 1, 17, 9000}, {count + 4, 0, 500}};
  for (const Case& c : cases) {
    SetUp();
    EnterLevel(c.level);
    EXPECT_EQ(manager()->realLevelIndex, c.index) << "level " << c.level;
    EXPECT_EQ(manager()->levelBonus, c.bonus) << "level " << c.level;
    TearDown();
  }
}

// ---- the finish ------------------------------------------------------------------------

TEST(StuntFinishRule, NeedsTheZoneAndASpeedBelowTwoCentimetresPerSecond) {
  struct Case {
    float speed;
    bool inside, finished;
  } cases[] = {{0, true, true},
               {0.0199f, true, true},
               {0.02f, true, false},
               {3, true, false},
               {0, false, false}};
  for (const Case& c : cases)
    EXPECT_EQ(GameManagerStunt::IsFinished(c.speed, c.inside), c.finished)
        << c.speed << " " << c.inside;
}

TEST_F(StuntRules, RollingThroughTheFinishIsNoWinAndStoppingInsideIs) {
  EnterLevel(1);
  const StuntLevelFile course = Course(1);
  car()->Transport(course.finishAt - Vector3{0, 0, course.finishSize.y * 0.5f + 4}, Quaternion{});
  Seconds(0.6);
  Hold(0.25f, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return manager()->isFinishTrigger; }, 10));
  EXPECT_GE(car()->rigidbody()->velocity().magnitude(), GameManagerStunt::kRestSpeed);
  Frames(10);
  EXPECT_FALSE(Won());
  Hold(0, 0, 1);
  ASSERT_TRUE(RunUntil([&] { return Won(); }, 10));
  EXPECT_TRUE(manager()->isFinishTrigger);
  EXPECT_FALSE(manager()->updateControl);
}

TEST_F(StuntRules, AWinPaysTheShownTotalAndUnlocksTheNextLevelOnce) {
  struct Case {
    int level, unlocked, unlockedAfter;
  } cases[] = {{1, 1, 2}, {1, 5, 5}};
  for (const Case& c : cases) {
    SetUp();
    UseAds(1);
    EnterLevel(c.level, c.unlocked);
    const int before = SaveManager::instance->PlayerMoney();
    Play({{{"at", 0}, {"replay", ReplayPath(c.level)}}});
    ASSERT_TRUE(RunUntil([&] { return Won() || Lost(); }, 40));
    ASSERT_TRUE(Won());
    const int paid = SaveManager::instance->PlayerMoney() - before;
    EXPECT_GE(paid, 500 + 100);
    EXPECT_LE(paid, 500 + 299);
    Seconds(1.6);  // the count-ups end on what was paid
    EXPECT_EQ(manager()->stuntScoreText->text, "500");
    EXPECT_EQ(manager()->totalText->text, std::to_string(paid));
    EXPECT_EQ(SaveManager::instance->UnlockedStunt(), c.unlockedAfter);
    EXPECT_TRUE(dir.Has("gd"));
    TearDown();
  }
}

// ---- falls -----------------------------------------------------------------------------

TEST_F(StuntRules, AFallBeforeAnyCheckpointOrWithoutAnAdLosesAtOnce) {
  for (bool checkpoint : {false, true}) {
    SetUp();
    UseAds(checkpoint ? 0 : 1);
    EnterLevel(1);
    if (checkpoint) PassTheCheckpoint();
    DropOffTheCourse();
    ASSERT_TRUE(RunUntil([&] { return Lost() || Offered(); }, 5)) << checkpoint;
    EXPECT_TRUE(Lost()) << checkpoint;
    EXPECT_FALSE(Offered()) << checkpoint;
    EXPECT_TRUE(Frozen()) << checkpoint;
    EXPECT_FALSE(manager()->controlCanvas->activeSelf()) << checkpoint;
    EXPECT_EQ(SaveManager::instance->PlayerMoney(), 0) << checkpoint;
    TearDown();
  }
}

TEST_F(StuntRules, ATumbleThroughTheFallVolumeIsOneFall) {
  EnterLevel(1);
  auto* fall = FindObjectOfType<StuntFallTrigger>();
  ASSERT_NE(fall, nullptr);
  Collider* body = car()->GetComponent<Collider>();
  ASSERT_NE(body, nullptr);
  int falls = 0;
  auto enter = [&] {
    manager()->isFallDown = false;
    fall->OnTriggerEnter(body);
    falls += manager()->isFallDown ? 1 : 0;
  };
  manager()->updateControl = false;  // only the volume's reports are counted here
  enter();
  Seconds(0.1);
  enter();
  Seconds(0.25);
  enter();
  EXPECT_EQ(falls, 1);
  Seconds(0.1);  // 0.45 s after the first
  enter();
  EXPECT_EQ(falls, 2);
}

TEST_F(StuntRules, AContinuePutsTheCarAtTheCheckpointPoseWithTheControlsBack) {
  EnterLevel(1);
  PassTheCheckpoint();
  Seconds(1);
  DropOffTheCourse();
  ASSERT_TRUE(RunUntil([&] { return Offered(); }, 5));
  EXPECT_TRUE(Frozen());
  EXPECT_TRUE(manager()->controlCanvas->activeSelf());  // they stay shown during the offer
  EXPECT_FALSE(manager()->updateControl);

  ASSERT_TRUE(Ops::Call("GameManagerStunt.WatchContinue"));
  Seconds(1.5);  // the rewarded ad's countdown earns the reward
  ASSERT_TRUE(ads->overlay());
  Ops::Call(AdOverlay::kCloseOperation);
  Frames(2);

  const Transform& pose = manager()->latestCp->cpCarPos->transform();
  const Vector3 off = car()->transform().position() - pose.position();
  EXPECT_LT(Vector2(off.x, off.z).magnitude(), 0.05f);
  EXPECT_LT(std::fabs(off.y), 0.2f);  // set down just above the road, it settles on it
  for (Vector3 axis : {Vector3::forward(), Vector3::up()})
    EXPECT_GT(Vector3::Dot(car()->transform().rotation() * axis, pose.rotation() * axis), 0.999f);
  EXPECT_FALSE(Frozen());
  EXPECT_TRUE(manager()->updateControl);
  EXPECT_FALSE(manager()->isFallDown);
  EXPECT_TRUE(manager()->controlCanvas->activeSelf());
  EXPECT_TRUE(car()->canControl);
  EXPECT_FALSE(manager()->background->gameObject()->activeSelf());
  EXPECT_EQ(manager()->background->GetComponent<Image>()->color.a, 0);
  EXPECT_FALSE(Lost());

  // The run goes on to the finish from there.
  Hold(0.4f, 0, 0);
  EXPECT_TRUE(RunUntil([&] { return manager()->isFinishTrigger; }, 15));
}

TEST_F(StuntRules, AnAdThatFailsToShowOrAnOfferLeftToRunOutEndsTheRunOnTheFailurePanel) {
  for (bool adFails : {true, false}) {
    SetUp();
    UseAds(1);
    EnterLevel(1);
    PassTheCheckpoint();
    Seconds(1);
    DropOffTheCourse();
    ASSERT_TRUE(RunUntil([&] { return Offered(); }, 5)) << adFails;
    if (adFails) {
      ads->settings().displayFailRate = 1;
      Ops::Call("GameManagerStunt.WatchContinue");
      Frames(5);
    } else {
      Seconds(4.2);
    }
    EXPECT_TRUE(Lost()) << adFails;
    EXPECT_FALSE(Offered()) << adFails;
    EXPECT_FALSE(manager()->updateControl) << adFails;
    EXPECT_EQ(AdsManager::OnRewardUserAction.count(), 0) << adFails;
    TearDown();
  }
}

// ---- the reset button ------------------------------------------------------------------

TEST_F(StuntRules, TwoResetsWithinTheCoolDownRightTheCarOnce) {
  EnterLevel(1);
  auto tip = [&] {
    car()->Transport({0, 0.8f, 12}, Quaternion::Euler(0, 0, 90));
    Seconds(0.8);
    ASSERT_FALSE(Upright());
  };
  tip();
  Ops::Call("GameManagerStunt.ResetCar");
  Seconds(0.3);
  EXPECT_TRUE(Upright());
  EXPECT_FALSE(manager()->resetLimiter);

  tip();  // 1.1 s after the first press
  Ops::Call("GameManagerStunt.ResetCar");
  Seconds(0.3);
  EXPECT_FALSE(Upright());

  Seconds(0.2);  // past 1.4 s
  EXPECT_TRUE(manager()->resetLimiter);
  Ops::Call("GameManagerStunt.ResetCar");
  Seconds(0.3);
  EXPECT_TRUE(Upright());
}

}  // namespace
}  // namespace orv::gametest
