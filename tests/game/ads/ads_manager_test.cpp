#include "ads/ads_manager.h"

#include "ads_fixture.h"
#include "platform/core/scene.h"

namespace orv::testing {
namespace {

using AdsManagerTest = AdsTest;

// Takes out one registration of its success handler each time it runs, as a
// screen does that asked twice.
class SelfRemovingScreen : public RewardScreen {
 public:
  void OnReward() {
    AdsManager::OnRewardUserAction.Remove(this, &SelfRemovingScreen::OnReward);
    journal->push_back(id + ".reward");
  }
};

TEST_F(AdsManagerTest, AHandlerRegisteredTwiceRunsTwiceAndEachRunRemovesOneRegistration) {
  AdsManager* ads = StartAds();
  auto* screen = GameObject::Create("screen")->AddComponent<SelfRemovingScreen>();
  screen->journal = &journal;
  AdsManager::OnRewardUserAction.Add(screen, &SelfRemovingScreen::OnReward);
  AdsManager::OnRewardUserAction.Add(screen, &SelfRemovingScreen::OnReward);
  ads->ShowRewardedAd();
  WatchAndClose();
  EXPECT_EQ(journal, (std::vector<std::string>{"screen.reward", "screen.reward"}));
  EXPECT_EQ(AdsManager::OnRewardUserAction.count(), 0);
}

TEST_F(AdsManagerTest, AHandlerWhoseObjectWasDestroyedIsNotCalled) {
  AdsManager* ads = StartAds();
  RewardScreen* gone = MakeScreen("gone");
  RewardScreen* live = MakeScreen("live");
  gone->AddHandlers();
  live->AddHandlers();
  Destroy(gone->gameObject());
  Frames(1);
  ads->ShowRewardedAd();
  WatchAndClose();
  EXPECT_EQ(journal, (std::vector<std::string>{"live.reward", "live.close"}));
}

TEST_F(AdsManagerTest, ASecondFacadeDestroysItselfAndTheFirstKeepsServingWithItsBridge) {
  SceneManager::Register(3, "Level", [](SceneBuild&) {});
  AdsManager* first = StartAds();
  AdNetworkBridge* bridge = first->bridge;
  int loads = provider->loadRequestCount(rewardedUnit());

  SceneManager::LoadScene(3);
  Frames(1);
  // The scene brings a facade of its own, bridge and all.
  GameObject* go = GameObject::Create(AdsManager::kObjectName);
  GameObject::Create(AdNetworkBridge::kObjectName, go)->AddComponent<AdNetworkBridge>();
  Ref<AdsManager> second = go->AddComponent<AdsManager>();
  Frames(2);

  EXPECT_FALSE(second);
  ASSERT_EQ(AdsManager::instance.get(), first);
  EXPECT_EQ(first->bridge.get(), bridge);
  EXPECT_EQ(first->gameObject()->scene(), SceneManager::persistentScene());
  EXPECT_EQ(provider->loadRequestCount(rewardedUnit()), loads) << "a second load cycle started";

  MakeScreen("screen")->AddHandlers();
  first->ShowRewardedAd();
  WatchAndClose();
  EXPECT_EQ(journal, (std::vector<std::string>{"screen.reward", "screen.close"}));
}

TEST_F(AdsManagerTest, CreateWithBridgeBuildsOneFacade) {
  AdsManager* a = AdsManager::CreateWithBridge();
  AdsManager* b = AdsManager::CreateWithBridge();
  EXPECT_EQ(a, b);
  Frames(1);
  EXPECT_TRUE(a->bridge);
  EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u);
}

}  // namespace
}  // namespace orv::testing
