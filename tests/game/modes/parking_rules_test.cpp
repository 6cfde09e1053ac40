// The rules of a parking run in the real scene: what ends it, what wins it,
// when a continue is offered and what the ads change.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/modes/parking_fixture.h"
#include "modes/car_crash.h"
#include "modes/wait_destroy.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/local_ad_provider.h"
#include "platform/core/input.h"
#include "platform/core/ops.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {
namespace {

class ParkingRules : public ParkingTest {
 protected:
  void SetUp() override {
    ParkingTest::SetUp();
    UseAds(1);
  }
  bool OfferShown() { return manager()->watchVideo->activeSelf(); }
  bool GameOverShown() { return manager()->gameOver->activeSelf(); }
  void Crash() {
    CarCrash::OnCarCrash.Raise();
    Frames(3);
  }
};

// ---- what ends a run -------------------------------------------------------------

TEST_F(ParkingRules, DrivingIntoAnObstacleEndsTheRunWithTheFailurePanel) {
  EnterLevel(2);  // straight into the wall behind the spot
  Hold(0.6f, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return Lost(); }, 15)) << "the car never touched the wall";
  EXPECT_TRUE(manager()->isCrashed);
  EXPECT_FALSE(manager()->updateControl);
  EXPECT_TRUE(GameOverShown());
  EXPECT_FALSE(Won());
  EXPECT_FALSE(manager()->controlCanvas->activeSelf());
  EXPECT_FALSE(car()->canControl);
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 0);
}

TEST_F(ParkingRules, TouchingTheGroundOrTheSpotZonesIsNoCrash) {
  EnterLevel(1);
  Play({{{"at", 0}, {"replay", ReplayPath(1)}}});
  Seconds(4);
  EXPECT_FALSE(manager()->isCrashed);
}

// ---- what wins it ----------------------------------------------------------------

TEST_F(ParkingRules, RestingWithOnlyOneZoneOccupiedIsNoWin) {
  EnterLevel(1);
  // Stop with the car's nose in the spot's back zone only.
  Hold(0.15f, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return manager()->isBackColliding; }, 15));
  Hold(0, 1, 1);
  Seconds(4);
  ASSERT_LT(car()->rigidbody()->velocity().magnitude(), GameManagerParking::kRestSpeed);
  EXPECT_TRUE(manager()->isBackColliding);
  EXPECT_FALSE(manager()->isFrontColliding);
  EXPECT_FALSE(Won());
  EXPECT_TRUE(manager()->updateControl);
}

TEST_F(ParkingRules, RollingThroughBothZonesIsNoWinUntilTheCarRests) {
  EnterLevel(1);
  Hold(0.15f, 0, 0);
  ASSERT_TRUE(
      RunUntil([&] { return manager()->isFrontColliding && manager()->isBackColliding; }, 15));
  EXPECT_GT(car()->rigidbody()->velocity().magnitude(), GameManagerParking::kRestSpeed);
  Frames(1);
  EXPECT_FALSE(Won());
  Hold(0, 1, 1);
  EXPECT_TRUE(RunUntil([&] { return Won(); }, 5));
}

// Level 1's spot stands at (0, 16) along +z, 2.8 m by 5.6 m to the middle of
// its lines; the car's body is 1.7 m by 4 m. Set down at rest in each pose, the
// car wins only when its whole body is inside the paint.
TEST_F(ParkingRules, OnlyACarWhollyInsideThePaintedLinesWins) {
  struct Case {
    const char* pose;
    float x, z, yaw;
    bool wins;
  } cases[] = {
      {"centred", 0, 16, 0, true},
      {"parked the other way round", 0, 16, 180, true},
      {"near the side line", 0.4f, 16, 0, true},
      {"across the side line", 0.9f, 16, 0, false},
      {"hanging over the left line", -1.2f, 16, 0, false},
      {"nose over the end line", 0, 17.2f, 0, false},
      {"tail over the entry line", 0, 14.6f, 0, false},
      {"slanted across both side lines", 0, 16, 22, false},
      {"beside the spot", 2.2f, 16, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    EnterLevel(1);
    CarSceneManager::TransportPlayerVehicle({c.x, 0.3f, c.z}, Quaternion::Euler(0, c.yaw, 0));
    Hold(0, 0, 1);
    RunUntil([&] { return Won(); }, 4);
    EXPECT_EQ(Won(), c.wins);
    EXPECT_FALSE(Lost());
    if (!c.wins) {
      EXPECT_FALSE(manager()->isFrontColliding && manager()->isBackColliding);
    }
    TearDown();
    SetUp();
  }
}

TEST(ParkingWinRule, NeedsBothZonesAndASpeedBelowOneCentimetrePerSecond) {
  struct Case {
    float speed;
    bool front, back, parked;
  } cases[] = {
      {0, true, true, true},     {0.0099f, true, true, true}, {0.01f, true, true, false},
      {0.5f, true, true, false}, {0, true, false, false},     {0, false, true, false},
      {0, false, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameManagerParking::IsParked(c.speed, c.front, c.back), c.parked)
        << c.speed << " " << c.front << " " << c.back;
}

TEST_F(ParkingRules, AWinPaysTheBonusPlusOneToTwoHundredNinetyNineAndShowsNoInterstitial) {
  EnterLevel(1);
  Play({{{"at", 0}, {"replay", ReplayPath(1)}}});
  ASSERT_TRUE(RunUntil([&] { return Won(); }, 30));
  const int bonus = Catalogue().levels[0].levelBonus;
  const int money = SaveManager::instance->PlayerMoney();
  EXPECT_GE(money, bonus + 100);
  EXPECT_LE(money, bonus + 299);
  Seconds(2.5);  // the count-ups end on the credited amount
  EXPECT_EQ(manager()->totalText->text, std::to_string(money));
  EXPECT_EQ(manager()->parkingEarningText->text, std::to_string(bonus));
  EXPECT_FALSE(InterstitialShown());
  EXPECT_EQ(SaveManager::instance->UnlockedParking(), 2);
  EXPECT_TRUE(dir.Has("gd"));
}

TEST_F(ParkingRules, ReplayingAnOldLevelLeavesTheUnlockCounter) {
  EnterLevel(1, 7);
  Play({{{"at", 0}, {"replay", ReplayPath(1)}}});
  ASSERT_TRUE(RunUntil([&] { return Won(); }, 30));
  EXPECT_EQ(SaveManager::instance->UnlockedParking(), 7);
}

// ---- the continue offer ------------------------------------------------------------

TEST_F(ParkingRules, TheContinueOfferNeedsSixteenSecondsAnAdLevelFourAndAFirstCrash) {
  struct Case {
    const char* name;
    int level;
    double driving;
    float fillRate;
    bool offered;
  } cases[] = {
      {"level 4 after 16 s with an ad", 4, 16.1, 1, true},
      {"level 4 after 15.9 s", 4, 15.9, 1, false},
      {"level 3 however long", 3, 60, 1, false},
      {"no ad ready", 4, 20, 0, false},
      {"a later level", 12, 17, 1, true},
  };
  for (const Case& c : cases) {
    SetUp();
    UseAds(c.fillRate);
    EnterLevel(c.level, c.level);
    Seconds(c.driving);
    Crash();
    EXPECT_EQ(OfferShown(), c.offered) << c.name;
    EXPECT_EQ(GameOverShown(), !c.offered) << c.name;
    if (c.fillRate > 0) {
      EXPECT_EQ(InterstitialShown(), !c.offered) << c.name;
    }
    TearDown();
  }
}

TEST_F(ParkingRules, PausedTimeDoesNotCountTowardsTheContinueOffer) {
  EnterLevel(4, 4);
  Seconds(10);
  manager()->Pause();
  Seconds(10);
  manager()->Continue();
  Seconds(5.5);
  Crash();
  EXPECT_LT(manager()->levelTimeForRewarded, GameManagerParking::kContinueAfterSeconds);
  EXPECT_FALSE(OfferShown());
  EXPECT_TRUE(GameOverShown());
}

TEST_F(ParkingRules, TheOfferRunsOutAfterFourSecondsIntoTheFailurePanelWithoutAnAd) {
  EnterLevel(4, 4);
  Seconds(16.5);
  Crash();
  ASSERT_TRUE(OfferShown());
  Seconds(3.8);
  EXPECT_TRUE(OfferShown());
  Seconds(0.4);
  EXPECT_FALSE(OfferShown());
  EXPECT_TRUE(GameOverShown());
  EXPECT_FALSE(InterstitialShown());
}

TEST_F(ParkingRules, AWatchedAdContinuesTheRunOnceAndASecondCrashEndsIt) {
  EnterLevel(4, 4);
  Seconds(16.5);
  Crash();
  ASSERT_TRUE(OfferShown());
  ASSERT_TRUE(Ops::Call("GameManagerParking.WatchToContinue"));
  Seconds(1.5);  // the rewarded ad's countdown earns the reward
  ASSERT_TRUE(ads->overlay());
  Ops::Call(AdOverlay::kCloseOperation);
  Frames(3);
  EXPECT_TRUE(manager()->updateControl);
  EXPECT_FALSE(manager()->isCrashed);
  EXPECT_FALSE(GameOverShown());
  EXPECT_TRUE(car()->canControl);

  Seconds(20);
  Crash();
  EXPECT_FALSE(OfferShown());
  EXPECT_TRUE(GameOverShown());
}

TEST_F(ParkingRules, AnAdThatFailsToShowEndsTheRun) {
  EnterLevel(4, 4);
  Seconds(16.5);
  Crash();
  ASSERT_TRUE(OfferShown());
  ads->settings().displayFailRate = 1;
  Ops::Call("GameManagerParking.WatchToContinue");
  Frames(5);
  EXPECT_TRUE(GameOverShown());
  EXPECT_FALSE(manager()->updateControl);
  EXPECT_EQ(AdsManager::OnRewardUserAction.count(), 0);
}

// ---- double earnings -----------------------------------------------------------------

TEST_F(ParkingRules, DoubleEarningsAddsTheTotalAgainAndCountsItUpToTwice) {
  EnterLevel(1);
  Seconds(1);
  ASSERT_TRUE(manager()->doubleButton);
  SaveManager::instance->SetPlayerMoney(5000);
  manager()->totalText->text = "1234";
  Ops::Call("Mode.DoubleEarnings");
  EXPECT_FALSE(manager()->doubleButton->gameObject()->activeSelf());
  Seconds(1.5);
  ASSERT_TRUE(ads->overlay());
  Ops::Call(AdOverlay::kCloseOperation);
  Frames(2);
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 5000 + 1234);
  Seconds(1.5);
  EXPECT_EQ(manager()->totalText->text, "2468");
  EXPECT_FALSE(manager()->doubleButton->interactable);
  EXPECT_TRUE(dir.Has("gd"));
}

TEST_F(ParkingRules, DoubleEarningsWithAFailedAdChangesNoMoney) {
  EnterLevel(1);
  Seconds(1);
  ads->settings().displayFailRate = 1;
  SaveManager::instance->SetPlayerMoney(700);
  manager()->totalText->text = "400";
  Ops::Call("Mode.DoubleEarnings");
  Frames(5);
  EXPECT_EQ(SaveManager::instance->PlayerMoney(), 700);
  EXPECT_EQ(manager()->totalText->text, "400");
  EXPECT_EQ(AdsManager::OnRewardUserAction.count(), 0);
  EXPECT_EQ(AdsManager::OnRewardedFailedAction.count(), 0);
}

TEST_F(ParkingRules, WithoutAReadyAdTheDoubleButtonStaysVisibleButOff) {
  UseAds(0);
  EnterLevel(1);
  Play({{{"at", 0}, {"replay", ReplayPath(1)}}});
  ASSERT_TRUE(RunUntil([&] { return Won(); }, 30));
  EXPECT_TRUE(manager()->doubleButton->gameObject()->activeSelf());
  EXPECT_FALSE(manager()->doubleButton->interactable);
  EXPECT_FALSE(manager()->doubleShine->activeSelf());
}

TEST_F(ParkingRules, TheSpeedDisplayShowsTheCarsSpeed) {
  EnterLevel(1);
  Play({{{"at", 0}, {"replay", ReplayPath(1)}}});
  Seconds(2);
  GameObject* speed = GameObject::Find("Canvas/Controls/Speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_TRUE(speed->activeInHierarchy());
  CarController* car = manager()->currentCar.get();
  ASSERT_NE(car, nullptr);
  EXPECT_GT(car->speed, 1);
  EXPECT_EQ(speed->GetComponent<Text>()->text,
            std::to_string(std::lround(car->speed)) + " km/h");
}

// ---- pause -------------------------------------------------------------------------------

TEST_F(ParkingRules, PauseStopsTimeAndContinueResumesOnlyWhenPaused) {
  EnterLevel(1);
  manager()->Continue();  // not paused: nothing changes
  EXPECT_FALSE(manager()->pause->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  ASSERT_TRUE(Ops::Call("Mode.Pause"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(manager()->pause->activeSelf());
  EXPECT_FALSE(manager()->controlCanvas->activeSelf());
  Ops::Call("Mode.Continue");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(manager()->pause->activeSelf());
  EXPECT_TRUE(manager()->controlCanvas->activeSelf());
  // Escape pauses a run and continues a paused one.
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "pause" : "continue");
    Input::KeyDown(KeyCode::Escape);
    Frames(1);
    Input::KeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(Time::timeScale(), paused ? 0 : 1);
    EXPECT_EQ(manager()->pause->activeSelf(), paused);
  }
}

TEST_F(ParkingRules, NextLevelPlaysTheFollowingNumberAndRestartTheSame) {
  EnterLevel(12, 40);
  Ops::Call("Mode.NextLevel");
  Frames(2);
  ASSERT_TRUE(manager());
  EXPECT_EQ(manager()->levelIndex, 12);
  Ops::Call("Mode.Restart");
  Frames(2);
  ASSERT_TRUE(manager());
  EXPECT_EQ(manager()->levelIndex, 12);
}

}  // namespace
}  // namespace orv::gametest
