#include "platform/core/tween.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "support/ui_fixture.h"

namespace orv::testing {
namespace {

using Tweens = UiTest;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5) << i;
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5) << i;
  }
}

TEST(Easing, InAndOutCurvesMirrorEachOtherAndInOutIsSymmetric) {
  struct Trio {
    Ease in, out, inOut;
  };
  const Trio trios[] = {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
                        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
                        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
                        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
                        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
                        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
                        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
                        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}};
  for (const Trio& t : trios)
    for (float x : {0.1f, 0.25f, 0.4f, 0.7f}) {
      EXPECT_NEAR(EaseValue(t.in, x), 1 - EaseValue(t.out, 1 - x), 1e-4);
      EXPECT_NEAR(EaseValue(t.inOut, x), 1 - EaseValue(t.inOut, 1 - x), 1e-4);
    }
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);       // backs off first
  EXPECT_GT(EaseValue(Ease::OutQuart, 0.5f), 0.9f);  // most of the move early
}

TEST_F(Tweens, MoveReachesItsTargetAfterDelayAndDurationThenCompletes) {
  auto* rt = GameObject::Create("R")->AddComponent<RectTransform>();
  rt->anchoredPosition = {0, -500};
  int done = 0;
  UiTween::MoveY(rt, 0, 0.3f).SetEase(Ease::OutQuart).SetDelay(0.15f).SetOnComplete([&] {
    ++done;
  });
  Seconds(0.1);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -500);
  Seconds(0.2);
  EXPECT_GT(rt->anchoredPosition.y, -500);
  EXPECT_EQ(done, 0);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, ScaledTweensWaitAtTimeScaleZeroUnscaledOnesRun) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->AddComponent<Image>()->color.a = 1;
  b->AddComponent<Image>()->color.a = 1;
  UiTween::Alpha(a, 0, 0.2f);
  UiTween::Alpha(b, 0, 0.2f).SetIgnoreTimeScale();
  Time::SetTimeScale(0);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(a->GetComponent<Image>()->color.a, 1);
  EXPECT_FLOAT_EQ(b->GetComponent<Image>()->color.a, 0);
}

TEST_F(Tweens, PingPongGoesThereAndBackAndRestartJumpsBack) {
  GameObject* go = GameObject::Create("A");
  Tween::Scale(go, {2, 2, 2}, 1.0f).SetLoopPingPong();
  Seconds(1.0);
  EXPECT_NEAR(go->transform().localScale().x, 2, 1e-3);
  Seconds(0.5);
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 0.05);
  Seconds(0.5);
  EXPECT_NEAR(go->transform().localScale().x, 1, 0.02);

  GameObject* spin = GameObject::Create("S");
  Tween::RotateAround(spin, Vector3::up(), 360, 1.0f).SetLoopRestart();
  Seconds(1.25);
  EXPECT_NEAR(spin->transform().localEulerAngles().y, 90, 1.0);
  EXPECT_EQ(Tween::runningCount(), 2);
}

TEST_F(Tweens, CancelByTargetLeavesOthersAndSkipsCompletion) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  bool aDone = false, bDone = false;
  Tween::Scale(a, {2, 2, 2}, 0.2f).SetOnComplete([&] { aDone = true; });
  Tween::Scale(b, {2, 2, 2}, 0.2f).SetOnComplete([&] { bDone = true; });
  Tween::Cancel(a);
  Seconds(0.5);
  EXPECT_FALSE(aDone);
  EXPECT_TRUE(bDone);
  Tween::Scale(a, {3, 3, 3}, 0.2f);
  Tween::CancelAll();
  EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(Tweens, ATweenOfADestroyedObjectEndsQuietly) {
  GameObject* a = GameObject::Create("A");
  bool done = false;
  Tween::Scale(a, {2, 2, 2}, 0.5f).SetOnComplete([&] { done = true; });
  Destroy(a);
  Seconds(1.0);
  EXPECT_FALSE(done);
  EXPECT_EQ(Tween::runningCount(), 0);
}

}  // namespace
}  // namespace orv::testing
