#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace orv::testing {
namespace {

class Runner : public Component {
 public:
  std::vector<std::string> log;
  Routine Scaled(double s) {
    co_await WaitForSeconds(s);
    log.push_back("scaled");
  }
  Routine Realtime(double s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("realtime");
  }
  Routine Frames() {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame1");
    co_await NextFrame();
    log.push_back("frame2");
  }
  Routine Inner() {
    co_await WaitForSeconds(0.1);
    log.push_back("inner");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer");
  }
  Routine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until");
  }
  Routine Ticker() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
  Routine SelfStop() {
    co_await NextFrame();
    gameObject()->SetActive(false);
    co_await NextFrame();
    log.push_back("after-stop");
  }
};

using Routines = EngineTest;

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroAndRealtimeWaitsDoNot) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Scaled(0.5));
  r->StartCoroutine(r->Realtime(0.5));
  Time::SetTimeScale(0);
  Seconds(1.0);
  EXPECT_EQ(r->log, (std::vector<std::string>{"realtime"}));
  Time::SetTimeScale(1);
  Seconds(0.6);
  EXPECT_EQ(r->log, (std::vector<std::string>{"realtime", "scaled"}));
}

TEST_F(Routines, RunSynchronouslyToTheFirstWaitThenOncePerFrame) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Frames());
  EXPECT_EQ(r->log, (std::vector<std::string>{"start"}));
  Frames(1);
  EXPECT_EQ(r->log.back(), "frame1");
  Frames(1);
  EXPECT_EQ(r->log.back(), "frame2");
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Outer());
  Seconds(0.2);
  EXPECT_EQ(r->log, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(Routines, WaitUntilResumesWhenThePredicateHolds) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  bool flag = false;
  r->StartCoroutine(r->Until(&flag));
  Frames(3);
  EXPECT_TRUE(r->log.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"until"}));
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesForGood) {
  GameObject* go = GameObject::Create("R");
  auto* r = go->AddComponent<Runner>();
  Coroutine c = r->StartCoroutine(r->Ticker());
  Frames(2);
  EXPECT_EQ(r->log.size(), 2u);
  go->SetActive(false);
  EXPECT_FALSE(c.running());
  go->SetActive(true);
  Frames(3);
  EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(Routines, DisablingTheComponentKeepsRoutinesRunning) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Ticker());
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(r->log.size(), 2u);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->SelfStop());
  Frames(4);
  EXPECT_TRUE(r->log.empty());
}

TEST_F(Routines, StopCoroutineAndDestroyEndThem) {
  GameObject* go = GameObject::Create("R");
  auto* r = go->AddComponent<Runner>();
  Coroutine a = r->StartCoroutine(r->Ticker());
  r->StopCoroutine(a);
  Frames(2);
  EXPECT_TRUE(r->log.empty());
  Coroutine b = r->StartCoroutine(r->Ticker());
  Destroy(go);
  Frames(2);
  EXPECT_FALSE(b.running());
}

}  // namespace
}  // namespace orv::testing
