#pragma once
// A mode scene in a fresh engine: the car input of scripts cleared, no ad
// handlers left over from another test, and helpers to play a script (a
// solution replay, say) through the script driver and to run frames until
// something holds.
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "game/core/game_fixture.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/local_ad_provider.h"
#include "platform/automation/automation.h"
#include "support/held_car_input.h"
#include "support/local_ads.h"
#include "vehicle/car_settings.h"

namespace orv::gametest {

class ModeSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    CarSettings::instance() = {};
    AdsManager::OnRewardUserAction.Clear();
    AdsManager::OnRewardedFailedAction.Clear();
    AdsManager::OnRewardedClose.Clear();
  }
  void TearDown() override {
    if (runner_) Engine::RemoveSystem(runner_.get());
    runner_.reset();
    held.Release();
    GameTest::TearDown();
    if (ads) AdSdk::Install(nullptr);
    ads = nullptr;
  }

  // A local ad provider answering loads quickly with an ad for `fillRate` of them.
  void UseAds(float fillRate) { ads = test::InstallQuickLocalAds(fillRate); }
  bool InterstitialShown() {
    return ads && ads->overlay() && ads->overlay()->format() == AdFormat::Interstitial;
  }

  // A save manager holding `level` as the level to play.
  static SaveManager& SaveAt(int level) {
    if (!SaveManager::instance) GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    SaveManager::instance->selectedLevel = level;
    return *SaveManager::instance;
  }
  // Plays a script (a replay step, say) from the next frame on.
  void Play(const nlohmann::json& steps) {
    if (runner_) Engine::RemoveSystem(runner_.get());
    runner_ = std::make_unique<ScriptRunner>();
    std::string error;
    ASSERT_TRUE(runner_->Load(steps, &error)) << error;
    Engine::AddSystem(runner_.get());
  }
  // Runs frames until `done` holds, at most `seconds`; whether it held.
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void Hold(float throttle, float brake, float handbrake, float steer = 0) {
    held.Hold({throttle, brake, steer, handbrake, 0});
  }
  ScriptRunner* runner() { return runner_.get(); }

  LocalAdProvider* ads = nullptr;
  test::HeldCarInput held;

 private:
  std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace orv::gametest
