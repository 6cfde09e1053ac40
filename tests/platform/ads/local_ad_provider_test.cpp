#include "platform/ads/local_ad_provider.h"

#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "support/ui_fixture.h"

namespace orv::testing {
namespace {

// Writes every SDK event down as "event:unit".
class Recorder : public Component {
 public:
  std::vector<std::string> events;

  void Listen(AdSdk& sdk) {
    sdk.OnSdkInitializedEvent.Add(this, &Recorder::Initialized);
    for (AdFormatEvents* e : {&sdk.Interstitial, &sdk.Rewarded}) {
      e->OnAdLoadedEvent.Add(this, &Recorder::Loaded);
      e->OnAdLoadFailedEvent.Add(this, &Recorder::LoadFailed);
      e->OnAdDisplayFailedEvent.Add(this, &Recorder::DisplayFailed);
      e->OnAdDisplayedEvent.Add(this, &Recorder::Displayed);
      e->OnAdClickedEvent.Add(this, &Recorder::Clicked);
      e->OnAdHiddenEvent.Add(this, &Recorder::Hidden);
      e->OnAdRevenuePaidEvent.Add(this, &Recorder::Revenue);
      e->OnAdReceivedRewardEvent.Add(this, &Recorder::Reward);
    }
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  int IndexOf(const std::string& event) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == event) return static_cast<int>(i);
    return -1;
  }

  void Initialized() { events.push_back("initialized"); }
  void Loaded(const std::string& id, const AdInfo&) { events.push_back("loaded:" + id); }
  void LoadFailed(const std::string& id, const AdErrorInfo& e) {
    events.push_back(std::string("loadFailed:") + id + ":" + AdErrorCodeName(e.code));
  }
  void DisplayFailed(const std::string& id, const AdErrorInfo& e, const AdInfo&) {
    events.push_back(std::string("displayFailed:") + id + ":" + AdErrorCodeName(e.code));
  }
  void Displayed(const std::string& id, const AdInfo&) { events.push_back("displayed:" + id); }
  void Clicked(const std::string& id, const AdInfo&) { events.push_back("clicked:" + id); }
  void Hidden(const std::string& id, const AdInfo&) { events.push_back("hidden:" + id); }
  void Revenue(const std::string& id, const AdInfo&) { events.push_back("revenue:" + id); }
  void Reward(const std::string& id, const AdReward& r, const AdInfo&) {
    events.push_back("reward:" + id + ":" + std::to_string(r.amount));
  }
};

class LocalAdProviderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    LocalAdCatalogue cat = LocalAdCatalogue::Default();
    cat.settings.initLatency = 0;
    cat.settings.loadLatency = 0;
    cat.settings.interstitialSeconds = 2;
    cat.settings.rewardedSeconds = 3;
    provider = std::make_unique<LocalAdProvider>(cat);
    rec = GameObject::Create("Recorder")->AddComponent<Recorder>();
    rec->Listen(*provider);
  }
  void TearDown() override {
    UiTest::TearDown();
    provider.reset();
  }
  void Initialize() {
    provider->SetSdkKey("test-key");
    provider->InitializeSdk();
    Frames(1);
    ASSERT_TRUE(provider->IsInitialized());
  }
  void LoadRewarded() {
    provider->LoadRewardedAd("rew");
    Frames(1);
    ASSERT_TRUE(provider->IsRewardedAdReady("rew"));
  }

  std::unique_ptr<LocalAdProvider> provider;
  Recorder* rec = nullptr;
};

TEST_F(LocalAdProviderTest, ALoadAnswersAfterItsLatencyAndNeverInsideTheCall) {
  Initialize();
  provider->settings().loadLatency = 1.5f;
  provider->LoadInterstitial("int");
  EXPECT_EQ(rec->Count("loaded:int"), 0);
  Seconds(1.5 - 2 * kDt);
  EXPECT_EQ(rec->Count("loaded:int"), 0);
  EXPECT_FALSE(provider->IsInterstitialReady("int"));
  Frames(3);
  EXPECT_EQ(rec->Count("loaded:int"), 1);
  EXPECT_TRUE(provider->IsInterstitialReady("int"));
  EXPECT_FALSE(provider->IsRewardedAdReady("int")) << "a unit serves one format";
}

TEST_F(LocalAdProviderTest, TheFillRateDecidesBetweenAnAdAndNoFill) {
  const struct {
    float fillRate;
    int minLoaded, maxLoaded;
  } cases[] = {{0, 0, 0}, {1, 40, 40}, {0.5f, 12, 28}};
  Initialize();
  int unit = 0;
  for (const auto& c : cases) {
    provider->settings().fillRate = c.fillRate;
    rec->events.clear();
    for (int i = 0; i < 40; ++i) {
      provider->LoadRewardedAd("u" + std::to_string(unit++));
      Frames(1);
    }
    int loaded = 0, noFill = 0;
    for (const auto& e : rec->events) {
      loaded += e.rfind("loaded:", 0) == 0;
      noFill += e.find(":NoFill") != std::string::npos;
    }
    EXPECT_GE(loaded, c.minLoaded) << c.fillRate;
    EXPECT_LE(loaded, c.maxLoaded) << c.fillRate;
    EXPECT_EQ(loaded + noFill, 40) << c.fillRate;
  }
}

TEST_F(LocalAdProviderTest, NothingLoadsBeforeInitialisationNorWithoutAKey) {
  provider->LoadRewardedAd("rew");
  Frames(1);
  EXPECT_EQ(rec->Count("loadFailed:rew:SdkNotInitialized"), 1);

  LogCapture log;
  provider->InitializeSdk();
  Frames(2);
  EXPECT_FALSE(provider->IsInitialized());
  EXPECT_TRUE(log.Contains("without a key"));
  EXPECT_EQ(rec->Count("initialized"), 0);
}

TEST_F(LocalAdProviderTest, AShownAdCoversTheGameAndSurvivesASceneLoad) {
  SceneManager::Register(5, "Next", [](SceneBuild&) {});
  UIFactory::CreateCanvas("GameCanvas", 500);
  Initialize();
  LoadRewarded();
  provider->ShowRewardedAd("rew");
  AdOverlay* overlay = provider->overlay();
  ASSERT_TRUE(overlay);
  Canvas* canvas = overlay->GetComponent<Canvas>();
  ASSERT_TRUE(canvas);
  for (Canvas* other : Canvas::all()) {
    if (other == canvas) continue;
    EXPECT_GT(canvas->sortingOrder, other->sortingOrder);
  }
  RectTransform* shade = overlay->gameObject()->FindChild("Shade")->GetComponent<RectTransform>();
  EXPECT_EQ(shade->anchorMin, (Vector2{0, 0}));
  EXPECT_EQ(shade->anchorMax, (Vector2{1, 1}));
  GameObject* close = overlay->closeButton();
  ASSERT_TRUE(close);
  EXPECT_FALSE(close->activeSelf());
  Vector2 size = close->GetComponent<RectTransform>()->sizeDelta;
  EXPECT_GE(size.x, 48);
  EXPECT_GE(size.y, 48);

  SceneManager::LoadScene(5);
  Frames(2);
  ASSERT_EQ(provider->overlay(), overlay) << "the overlay was lost with the scene";
  EXPECT_EQ(overlay->gameObject()->scene(), SceneManager::persistentScene());
  EXPECT_EQ(rec->Count("displayed:rew"), 1);
  EXPECT_EQ(rec->Count("revenue:rew"), 1);
}

TEST_F(LocalAdProviderTest, ARewardedCountdownRunsOnUnscaledTimeAndRewardsBeforeTheClose) {
  Initialize();
  LoadRewarded();
  Time::SetTimeScale(0);
  provider->ShowRewardedAd("rew");
  AdOverlay* overlay = provider->overlay();
  ASSERT_TRUE(overlay);

  Seconds(2.5);
  EXPECT_EQ(rec->Count("reward:rew:1"), 0);
  EXPECT_EQ(overlay->countdownText()->text, "1");
  LogCapture log;
  Ops::Call(AdOverlay::kCloseOperation);  // too early: no close button yet
  EXPECT_TRUE(log.Contains("before its countdown ends"));
  Frames(1);
  EXPECT_EQ(rec->Count("hidden:rew"), 0);

  Seconds(0.6);
  EXPECT_EQ(rec->Count("reward:rew:1"), 1);
  ASSERT_TRUE(overlay->closeButton()->activeInHierarchy());
  overlay->closeButton()->GetComponent<Button>()->Press();  // through its operation binding
  Frames(1);
  EXPECT_EQ(rec->Count("hidden:rew"), 1);
  EXPECT_LT(rec->IndexOf("reward:rew:1"), rec->IndexOf("hidden:rew"));
  EXPECT_FALSE(provider->overlay());
  EXPECT_FALSE(GameObject::Find("AdOverlay"));
  EXPECT_FALSE(provider->IsRewardedAdReady("rew")) << "a shown ad is used up";
}

TEST_F(LocalAdProviderTest, AnInterstitialClosesAfterItsCountdownWithoutAReward) {
  Initialize();
  provider->LoadInterstitial("int");
  Frames(1);
  provider->ShowInterstitial("int");
  ASSERT_TRUE(provider->overlay());
  Button* action =
      provider->overlay()->gameObject()->FindChild("Panel/Action")->GetComponent<Button>();
  action->Press();
  Seconds(2.1);
  ASSERT_TRUE(provider->overlay()->countdownComplete());
  Ops::Call(AdOverlay::kCloseOperation);
  Frames(1);
  EXPECT_EQ(rec->Count("clicked:int"), 1);
  EXPECT_EQ(rec->Count("hidden:int"), 1);
  for (const auto& e : rec->events) EXPECT_EQ(e.rfind("reward:", 0), std::string::npos) << e;
}

TEST_F(LocalAdProviderTest, AShowThatCannotDisplayReportsWhy) {
  Initialize();
  // Nothing loaded.
  provider->ShowRewardedAd("rew");
  Frames(1);
  EXPECT_EQ(rec->Count("displayFailed:rew:FullscreenAdNotReady"), 1);

  // Another ad on screen.
  LoadRewarded();
  provider->LoadInterstitial("int");
  Frames(1);
  provider->ShowInterstitial("int");
  provider->ShowRewardedAd("rew");
  Frames(1);
  EXPECT_EQ(rec->Count("displayFailed:rew:FullscreenAdAlreadyShowing"), 1);
  EXPECT_TRUE(provider->IsRewardedAdReady("rew")) << "the waiting ad stays loaded";

  // The display itself fails: the ad is used up, nothing is shown.
  Seconds(2.1);
  Ops::Call(AdOverlay::kCloseOperation);
  Frames(1);
  provider->settings().displayFailRate = 1;
  provider->ShowRewardedAd("rew");
  EXPECT_FALSE(provider->overlay());
  Frames(1);
  EXPECT_EQ(rec->Count("displayFailed:rew:DisplayFailed"), 1);
  EXPECT_FALSE(provider->IsRewardedAdReady("rew"));
}

TEST_F(LocalAdProviderTest, AnOverlayDestroyedFromOutsideCountsAsClosed) {
  Initialize();
  LoadRewarded();
  provider->ShowRewardedAd("rew");
  DestroyImmediate(provider->overlay()->gameObject());
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains("destroyed while shown"));
  Frames(1);
  EXPECT_EQ(rec->Count("hidden:rew"), 1);
  provider->LoadRewardedAd("rew");
  Frames(1);
  EXPECT_TRUE(provider->IsRewardedAdReady("rew")) << "the unit loads again";
}

}  // namespace
}  // namespace orv::testing
