// The drift scoring and drift mode rules: the per-frame points and the
// frame-rate independent total, the drift thresholds, grace, multiplier and
// combo, the impact lock, the target growth past the catalogue, the
// earnings, the countdown and the result of a run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/parking_scene.h"
#include "game/modes/drift_fixture.h"
#include "platform/core/input.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/ui/rect_transform.h"

namespace orv::gametest {
namespace {

// A drift manager without a car: the frames are fed by hand, the display is
// a live drift mode manager with texts and the chain panel.
class DriftScoring : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Kept asleep: it only shows what the drift manager reports.
    GameObject* go = GameObject::Create("GameManager");
    go->SetActive(false);
    display = go->AddComponent<GameManagerDrift>();
    GameManagerDrift::instance = display;
    display->totalDriftScoreText = GameObject::Create("Total")->AddComponent<Text>();
    display->instantDriftScoreText = GameObject::Create("Chain")->AddComponent<Text>();
    display->X_MultiplierText = GameObject::Create("Multiplier")->AddComponent<Text>();
    display->driftScoreEffect = GameObject::Create("Effect");
    display->driftScoreEffect->SetActive(false);
    display->driftLoseTimeSlider = GameObject::Create("Grace")->AddComponent<Slider>();
    drift = GameObject::Create("Car")->AddComponent<DriftManager>();
    Frames(1);  // the first frame: no car readings, nothing scored
  }

  // Feeds `seconds` of frames at `fps` with a constant speed and angle.
  void Drive(double seconds, int fps, float speed, double angle) {
    const int frames = static_cast<int>(std::lround(seconds * fps));
    for (int i = 0; i < frames; ++i) drift->Tick(1.0f / static_cast<float>(fps), speed, angle);
  }

  GameManagerDrift* display = nullptr;
  DriftManager* drift = nullptr;
};

TEST_F(DriftScoring, APerFrameFigureFollowsTheFrameTimeExamples) {
  struct Case {
    int fps;
    double angle;
    int points;
  } cases[] = {
      {30, 0.5, 4},   // angle part (int)3.5 = 3, time part 1.0667
      {60, 0.5, 1},   // angle part (int)1.75 = 1, time part 0.533
      {30, -0.5, 4},  // either way round
      {60, 1.0, 3},   // (int)3.5 + 0.533
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, angle " << c.angle);
    EXPECT_EQ(drift->FramePoints(1.0f / static_cast<float>(c.fps), c.angle), c.points);
    drift->EndDrift();
    drift->Tick(1.0f / static_cast<float>(c.fps), 30, c.angle);
    EXPECT_EQ(drift->realInstantScore, c.points);
  }
}

TEST_F(DriftScoring, TheSameDriveEarnsTheSameTotalAtEveryFrameRate) {
  // Slides of changing angle, a lost angle inside the grace period, a chain
  // that ends, a new chain: what a second of drifting is worth must not
  // depend on how many frames it was cut into.
  struct Leg {
    double seconds;
    float speed;
    double angle;
  };
  const Leg drive[] = {{1.0, 40, 0.0},  {3.0, 40, 0.5},  {0.8, 40, 0.05}, {2.5, 35, -0.7},
                       {2.2, 30, 0.0},  {4.0, 45, 0.3},  {1.0, 5, 0.6},   {3.0, 50, -0.25}};
  std::vector<int> totals;
  for (int fps : {30, 60, 144}) {
    SetUp();
    for (const Leg& l : drive) Drive(l.seconds, fps, l.speed, l.angle);
    totals.push_back(display->totalDriftScore);
  }
  // Scoring seconds at 32 + 210 |angle| points each, grace at the rate
  // before it: 3 s at 0.5, 0.8 s grace, 2.5 s at 0.7, 1.5 s grace, 4 s at
  // 0.3, 1 s grace (too slow), 3 s at 0.25.
  const double expected = 3 * 137 + 0.8 * 137 + 2.5 * 179 + 1.5 * 179 + 4 * 95 + 1 * 95 +
                          3 * 84.5;
  for (size_t i = 0; i < totals.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame rate " << (i == 0 ? 30 : i == 1 ? 60 : 144));
    // A boundary may fall a frame earlier or later: a few points at most.
    EXPECT_NEAR(totals[i], expected, 12);
  }
  EXPECT_NEAR(totals[0], totals[2], 12);
  EXPECT_NEAR(totals[1], totals[2], 12);
}

TEST_F(DriftScoring, SpeedAndAngleMustExceedTheirThresholds) {
  struct Case {
    float speed;
    double angle;
    bool scores;
  } cases[] = {
      {6.0f, 0.5, false},  {6.01f, 0.5, true},   {30, 0.18, false},  {30, -0.18, false},
      {30, 0.1801, true},  {30, -0.1801, true},  {30, 0.0, false},   {3, 1.2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", angle " << c.angle);
    drift->EndDrift();
    const int before = display->totalDriftScore;
    Drive(0.5, 60, c.speed, c.angle);
    EXPECT_EQ(drift->isDriftActive, c.scores);
    EXPECT_EQ(display->totalDriftScore > before, c.scores);
  }
}

TEST_F(DriftScoring, AGraceOfUpToOneAndAHalfSecondsKeepsTheChain) {
  struct Case {
    double lost;
    bool kept;
  } cases[] = {{1.4, true}, {1.45, true}, {1.55, false}, {2.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle lost for " << c.lost << " s");
    SetUp();
    Drive(4.5, 60, 40, 0.5);  // two multiplier steps
    ASSERT_FLOAT_EQ(drift->xMultiplier, 1.2f);
    const int chain = drift->instantScore;
    Drive(c.lost, 60, 40, 0.0);
    EXPECT_EQ(drift->isDriftActive, c.kept);
    Drive(1.0 / 60, 60, 40, 0.5);  // the angle is back
    if (c.kept) {
      EXPECT_FLOAT_EQ(drift->xMultiplier, 1.2f);
      EXPECT_GT(drift->instantScore, chain);
      EXPECT_FLOAT_EQ(drift->driftPauseTime, 0);
    } else {
      EXPECT_FLOAT_EQ(drift->xMultiplier, 1.0f);
      EXPECT_LT(drift->instantScore, 10);  // a new chain
    }
  }
}

TEST_F(DriftScoring, AChainEndingPlaysTheEndEffectAndKeepsTheTotal) {
  Drive(2, 60, 40, 0.5);
  EXPECT_TRUE(display->driftScoreEffect->activeSelf());
  EXPECT_EQ(display->instantDriftScoreText->text, std::to_string(drift->instantScore));
  const int total = display->totalDriftScore;
  Drive(1.6, 60, 40, 0.0);
  EXPECT_FALSE(drift->isDriftActive);
  EXPECT_EQ(drift->instantScore, 0);
  EXPECT_GE(display->totalDriftScore, total);  // grace points stay
  Frames(30);                                  // the effect folds away in 0.3 s
  EXPECT_FALSE(display->driftScoreEffect->activeSelf());
}

TEST_F(DriftScoring, A21SecondChainReachesTwoAndAShortChainKeepsTheCombo) {
  for (int fps : {30, 60, 144}) {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    SetUp();
    Drive(21, fps, 40, 0.4);
    EXPECT_FLOAT_EQ(drift->xMultiplier, 2.0f);
    EXPECT_EQ(display->X_MultiplierText->text, "x2");
    EXPECT_EQ(display->comboCount, 10);
    Drive(2, fps, 40, 0.0);  // the chain ends
    Drive(5, fps, 40, 0.4);  // a shorter one
    EXPECT_LT(drift->xMultiplier, 2.0f);
    EXPECT_EQ(display->comboCount, 10);
    EXPECT_FLOAT_EQ(drift->ReachedMaxCombo(), 2.0f);
  }
}

TEST_F(DriftScoring, EveryMultiplierStepGivesItsComboCount) {
  float x = 1;
  for (int step = 1; step <= 10; ++step) {
    x = std::clamp(x + DriftManager::kMultiplierStep, 1.0f, 2.0f);
    EXPECT_EQ(DriftManager::ComboCount(x), step) << "multiplier " << x;
  }
  struct Label {
    float x;
    const char* text;
  } labels[] = {{1.0f, "x1"}, {1.1f, "x1.1"}, {1.0f + 0.1f + 0.1f + 0.1f, "x1.3"}, {2.0f, "x2"}};
  for (const Label& l : labels) EXPECT_EQ(GameManagerDrift::MultiplierLabel(l.x), l.text);
}

TEST_F(DriftScoring, TheGraceRadialSnapsNearItsEnds) {
  struct Case {
    float before, value, after;
  } cases[] = {
      {0.5f, 0.96f, 1.0f},  {0.99f, 0.96f, 0.99f}, {0.5f, 0.04f, 0.0f},
      {0.01f, 0.04f, 0.01f}, {0.2f, 0.6f, 0.6f},   {0.97f, 0.97f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " shown, " << c.value << " given");
    display->driftLoseTimeSlider->SetValue(c.before);
    display->SetDriftLooseTimeRadial(c.value);
    EXPECT_FLOAT_EQ(display->driftLoseTimeSlider->value(), c.after);
  }
}

TEST_F(DriftScoring, AGoingBackwardsCarIsNotSliding) {
  struct Case {
    double angle, slide;
  } cases[] = {{0.5, 0.5}, {-1.2, -1.2}, {3.14159265, 0.0}, {-2.8, -(3.14159265358979 - 2.8)}};
  for (const Case& c : cases) EXPECT_NEAR(DriftManager::SlideAngle(c.angle), c.slide, 1e-6);
}

// ---- the mode ---------------------------------------------------------------------

TEST(DriftTargets, GrowPastTheCatalogueAndRoundDownToHundreds) {
  LevelsDrift first;
  first.targetScore = 4000;
  first.maxTargetScore = 10000;
  LevelsDrift odd = first;
  odd.maxTargetScore = 10450;
  struct Case {
    const LevelsDrift* entry;
    int level;
    int target;
  } cases[] = {
      {&first, 1, 4000},   {&first, 31, 6000}, {&first, 61, 7000},
      {&first, 91, 10000}, {&first, 151, 10000}, {&odd, 31, 6100},  // 4000 + 2150 = 6150
      {&odd, 1, 4000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelDataDrift::TargetScore(*c.entry, c.level, 30), c.target) << "level " << c.level;
}

TEST(DriftEarnings, PayTheScoreTheBonusAndTheCombo) {
  struct Case {
    int score, levelBonus, levelIndex, combo, total;
  } cases[] = {
      {5000, 0, 0, 0, 500},        {5001, 0, 0, 0, 250},       {0, 300, 0, 0, 300},
      {0, 300, 100, 0, 1300},      {0, 300, 250, 0, 1300},     {0, 0, 0, 7, 840},
      {3456, 200, 4, 3, 200 + 40 + 345 + 360},
  };
  for (const Case& c : cases) {
    const int bonus = LevelDataDrift::Bonus(c.levelBonus, c.levelIndex);
    EXPECT_EQ(LevelDataDrift::Earnings(c.score, bonus, c.combo), c.total)
        << c.score << " points, level index " << c.levelIndex << ", combo " << c.combo;
  }
}

TEST(DriftCountdown, ShowsMinutesAndSecondsToTheNearestMillisecond) {
  struct Case {
    float left;
    int minutes, seconds;
  } cases[] = {{75.4f, 1, 15}, {59.9996f, 1, 0}, {59.4f, 0, 59}, {0.2f, 0, 0}, {3600.0f, 0, 0}};
  for (const Case& c : cases) {
    int m = -1, s = -1;
    GameManagerDrift::SplitTime(c.left, m, s);
    EXPECT_EQ(m, c.minutes) << c.left;
    EXPECT_EQ(s, c.seconds) << c.left;
  }
}

// ---- in the real scene --------------------------------------------------------------

class DriftRun : public DriftTest {};

TEST_F(DriftRun, TheTimeRunningOutDecidesTheResult) {
  struct Case {
    int level, unlocked, scoreOverTarget;
    bool won;
    int unlockedAfter;
  } cases[] = {
      {1, 1, 0, true, 2},    // exactly the target wins
      {1, 1, -1, false, 1},  // one point short loses
      {3, 7, 250, true, 7},  // replaying an old level unlocks nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.scoreOverTarget
                                    << " over the target");
    SetUp();
    EnterLevel(c.level, c.unlocked);
    GameManagerDrift* m = manager();
    const LevelsDrift& entry = m->levelData.levels[static_cast<size_t>(c.level - 1)];
    EXPECT_EQ(m->targetScore, entry.targetScore);
    EXPECT_EQ(m->targetScoreText->text, std::to_string(entry.targetScore));
    EXPECT_GT(m->totalTime, entry.levelTime - 1);
    const int money = SaveManager::instance->PlayerMoney();
    m->totalDriftScore = m->targetScore + c.scoreOverTarget;
    m->comboCount = 7;
    m->totalTime = 0.05f;
    Seconds(3);
    ASSERT_EQ(Won(), c.won);
    EXPECT_EQ(Lost(), !c.won);
    EXPECT_FALSE(m->updateControl);
    EXPECT_EQ(SaveManager::instance->UnlockedDrift(), c.unlockedAfter);
    if (!c.won) {
      EXPECT_EQ(SaveManager::instance->PlayerMoney(), money);
      continue;
    }
    const int bonus = LevelDataDrift::Bonus(entry.levelBonus, c.level - 1);
    const int total = LevelDataDrift::Earnings(m->totalDriftScore, bonus, 7);
    EXPECT_EQ(SaveManager::instance->PlayerMoney(), money + total);
    EXPECT_EQ(m->comboScoreText->text, "7 x 120");
    EXPECT_EQ(m->totalText->text, std::to_string(total));
    EXPECT_EQ(m->driftScoreText->text, std::to_string(m->totalDriftScore));
  }
}

TEST_F(DriftRun, PastTheLastLevelTheCatalogueGoesRoundWithHigherTargets) {
  const LevelDataDrift catalogue = Catalogue();
  const int count = static_cast<int>(catalogue.levels.size());
  struct Case {
    int level, index;
  } cases[] = {{count + 1, 0}, {2 * count + 3, 2}, {4 * count + 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    SetUp();
    EnterLevel(c.level, c.level);
    const LevelsDrift& entry = catalogue.levels[static_cast<size_t>(c.index)];
    EXPECT_EQ(manager()->realLevelIndex, c.index);
    const int target = manager()->targetScore;
    EXPECT_EQ(target, LevelDataDrift::TargetScore(entry, c.level, count));
    EXPECT_GT(target, entry.targetScore);
    EXPECT_LE(target, entry.maxTargetScore);
    EXPECT_EQ(target % 100, 0);
    EXPECT_EQ(manager()->targetScoreText->text, std::to_string(target));
    EXPECT_GT(manager()->totalTime, entry.levelTime - 1);  // the time does not shrink
  }
}

TEST_F(DriftRun, PausingStopsTheCountdownAndTheChainWaits) {
  EnterLevel(1);
  GameManagerDrift* m = manager();
  DriftManager* d = drift();
  for (int i = 0; i < 60; ++i) d->Tick(1.0f / 60, 30, 0.5);
  m->Pause();
  const float left = m->totalTime;
  const int total = m->totalDriftScore, chain = d->instantScore;
  Seconds(3);
  d->Tick(0, 30, 0.5);  // the frozen car still reads as sliding in a paused frame
  EXPECT_FLOAT_EQ(m->totalTime, left);
  EXPECT_EQ(m->totalDriftScore, total);
  EXPECT_TRUE(d->isDriftActive) << "a pause is not a lost angle";
  m->Continue();
  d->Tick(1.0f / 60, 30, 0.0);  // a grace frame runs on at the chain's rate
  EXPECT_GT(m->totalDriftScore, total);
  EXPECT_EQ(d->instantScore, chain);
  Frames(2);
  EXPECT_LT(m->totalTime, left);
}

TEST_F(DriftRun, TheCarDriftsWithTheDriftBehaviourAndMoreTorque) {
  EnterLevel(1);
  CarController* c = car();
  ASSERT_TRUE(drift());
  EXPECT_EQ(CarSettings::instance().behaviorIndex, GameManagerDrift::kDriftBehaviour);
  EXPECT_TRUE(c->useCounterSteering);
  // The drift preset's 160 N m, raised by a tenth.
  EXPECT_NEAR(c->maxEngineTorque, 176, 0.01);
  Vector3 start = c->transform().position();
  EXPECT_NEAR(start.x, manager()->carPos.x, 0.2);
  SceneManager::LoadScene(kParkingSceneIndex);
  Frames(2);
  EXPECT_EQ(CarSettings::instance().behaviorIndex, 0) << "the other modes get their behaviour back";
}

TEST_F(DriftRun, HittingAnObstacleEndsTheChainAndLocksScoringForTwoSeconds) {
  EnterLevel(1);
  // A cone just ahead of the car, which drives into it.
  GameObject* cone = GameObject::Create("Cone");
  cone->tag = "engel";
  const Vector3 at = car()->transform().position() + car()->transform().rotation() * Vector3{0, 0, 5};
  cone->transform().SetPosition(at);
  auto* box = cone->AddComponent<BoxCollider>();
  box->size = {0.6f, 0.8f, 0.6f};
  box->center = {0, 0.4f, 0};
  DriftManager* d = drift();
  for (int i = 0; i < 30; ++i) d->Tick(1.0f / 60, 30, 0.5);  // a chain runs
  ASSERT_TRUE(d->isDriftActive);
  held.Hold({1, 0, 0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return d->isCarHit; }, 1.4)) << "the car never hit the cone";
  held.Hold({0, 0, 0, 1, 0});
  EXPECT_FALSE(d->isDriftActive);
  EXPECT_EQ(d->instantScore, 0);
  const int total = manager()->totalDriftScore;
  for (int i = 0; i < 114; ++i) d->Tick(1.0f / 60, 30, 0.5);  // 1.9 s of drifting
  EXPECT_EQ(manager()->totalDriftScore, total) << "scored while locked";
  for (int i = 0; i < 12; ++i) d->Tick(1.0f / 60, 30, 0.5);
  EXPECT_FALSE(d->isCarHit);
  EXPECT_GT(manager()->totalDriftScore, total);
}

// A player's hands: the throttle held, a pull on the handbrake into a right
// turn, then steering into the turn while the slide is small, straight while
// it is right and against it (counter-steer) when it grows too wide.
class DriftHands : public DriftRun, public ::testing::WithParamInterface<bool> {
 protected:
  struct Hands {
    bool throttle, handbrake, right, left;
  };
  static Hands At(float t, double slide) {
    if (t < 2.5f) return {true, false, false, false};
    if (t < 3.3f) return {true, true, true, false};
    return {true, false, slide < 0.5, slide > 0.9};
  }
  void Press(const Hands& h) {
    const bool onScreen = GetParam();
    const std::pair<bool, const char*> controls[] = {
        {h.throttle, "Gas"}, {h.handbrake, "Handbrake"}, {h.right, "Right"}, {h.left, "Left"}};
    const KeyCode keys[] = {KeyCode::Up, KeyCode::Space, KeyCode::Right, KeyCode::Left};
    for (int i = 0; i < 4; ++i) {
      const bool down = controls[i].first;
      if (down == pressed_[i]) continue;
      pressed_[i] = down;
      if (!onScreen) {
        down ? Input::KeyDown(keys[i]) : Input::KeyUp(keys[i]);
        continue;
      }
      const int finger = 20 + i;
      if (!down) {
        Input::PointerUp(finger);
        continue;
      }
      GameObject* go = GameObject::Find(std::string("DrivingControls/Controls/") + controls[i].second);
      ASSERT_NE(go, nullptr) << controls[i].second;
      Input::PointerDown(finger, go->GetComponent<RectTransform>()->canvasCenter());
    }
  }
  bool pressed_[4] = {};
};

TEST_P(DriftHands, TheHandbrakeStartsASlideThatThrottleAndCounterSteerHold) {
  EnterLevel(5, 5);  // the open pad
  float sliding = 0;
  for (int f = 0; f < 12 * 60; ++f) {
    const float t = static_cast<float>(f * kDt);
    // The slide as the drift manager sees it, positive in the right turn.
    const double slide = -DriftManager::SlideAngle(car()->driftAngle);
    Press(At(t, slide));
    Frames(1);
    if (t > 2 && drift()->Scores(car()->speed, DriftManager::SlideAngle(car()->driftAngle)))
      sliding += static_cast<float>(kDt);
  }
  Press({false, false, false, false});
  // Most of the ten seconds after the flick are spent sideways, in chains
  // long enough to climb the multiplier, and they pay.
  EXPECT_GT(sliding, 5.0f);
  EXPECT_GE(manager()->comboCount, 2);
  EXPECT_GT(manager()->totalDriftScore, 700);
  EXPECT_EQ(drift()->isCarHit, false);
}

INSTANTIATE_TEST_SUITE_P(KeysAndOnScreen, DriftHands, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnScreen" : "Keyboard"; });

}  // namespace
}  // namespace orv::gametest
