#include "core/utils.h"

#include "core/extension_helpers.h"
#include "core/mono_singleton.h"
#include "core/set_content_size.h"
#include "platform/core/debug.h"
#include "platform/core/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/ui_factory.h"
#include "support/ui_fixture.h"

namespace orv::testing {
namespace {

class Transitions : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = UIFactory::CreateCanvas()->gameObject();
  }
  RectTransform* Panel(const char* name, Vector2 pos, bool active = true) {
    Image* img =
        UIFactory::CreateImage(canvas, name, {0.5f, 0.5f}, pos, {300, 200}, Color::white());
    img->gameObject()->SetActive(active);
    return img->rectTransform();
  }
  GameObject* canvas = nullptr;
};

TEST_F(Transitions, ShowMenuSlidesOneOutAndTheOtherInAfterAPause) {
  RectTransform* off = Panel("Off", {0, 0});
  RectTransform* on = Panel("On", {0, -500}, false);
  Utils::ShowMenu(on, off, -500);
  EXPECT_TRUE(on->gameObject()->activeSelf());
  Seconds(0.15);
  EXPECT_FLOAT_EQ(on->anchoredPosition.y, -500);  // still waiting out its delay
  Seconds(0.2);
  EXPECT_FALSE(off->gameObject()->activeSelf());  // off after its 0.3 s move
  EXPECT_FLOAT_EQ(off->anchoredPosition.y, -500);
  Seconds(0.15);
  EXPECT_FLOAT_EQ(on->anchoredPosition.y, 0);
}

TEST_F(Transitions, ASecondShowMenuRunsAlongsideTheFirst) {
  RectTransform* a = Panel("A", {0, 0});
  RectTransform* b = Panel("B", {0, -500}, false);
  Utils::ShowMenu(b, a, -500);
  Seconds(0.1);
  Utils::ShowMenu(a, b, -500);
  EXPECT_EQ(Tween::runningCount(), 4);  // nothing cancelled
}

TEST_F(Transitions, AlphaMenuFadesTheBackThenSlidesTheMenuAndCopesWithoutOne) {
  RectTransform* back = Panel("Back", {0, 0}, false);
  back->GetComponent<Image>()->color.a = 0;
  RectTransform* menu = Panel("Menu", {0, 500}, false);
  Utils::AlphaMenu(back, menu);
  Seconds(0.2);
  EXPECT_NEAR(back->GetComponent<Image>()->color.a, 1, 1e-4);
  EXPECT_TRUE(menu->gameObject()->activeSelf());
  Seconds(0.35);
  EXPECT_FLOAT_EQ(menu->anchoredPosition.y, 0);

  RectTransform* back2 = Panel("Back2", {0, 0}, false);
  back2->GetComponent<Image>()->color.a = 0;
  Utils::AlphaMenu(back2, nullptr, 0.9f);
  Seconds(0.3);
  EXPECT_NEAR(back2->GetComponent<Image>()->color.a, 0.9f, 1e-4);
}

TEST_F(Transitions, AlphaMenuOffSlidesAwayThenFadesAfterItsDelay) {
  RectTransform* back = Panel("Back", {0, 0});
  RectTransform* menu = Panel("Menu", {0, 0});
  Utils::AlphaMenuOff(back, menu);
  Seconds(0.2);
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_NEAR(back->GetComponent<Image>()->color.a, 1, 1e-4);  // fade not begun
  Seconds(0.25);
  EXPECT_FALSE(back->gameObject()->activeSelf());
}

TEST_F(Transitions, OnlyTheUnscaledFadesCompleteWhilePaused) {
  RectTransform* a = Panel("A", {0, 0}, false);
  RectTransform* b = Panel("B", {0, 0});
  RectTransform* c = Panel("C", {0, 0}, false);
  a->GetComponent<Image>()->color.a = 0;
  c->GetComponent<Image>()->color.a = 0;
  Time::SetTimeScale(0);
  Utils::AlphaRect(a, 1);
  Utils::AlphaRectOff(b);
  Utils::AlphaRect(c);  // scaled: stays put while paused
  Seconds(0.5);
  EXPECT_NEAR(a->GetComponent<Image>()->color.a, 1, 1e-4);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_NEAR(c->GetComponent<Image>()->color.a, 0, 1e-4);
}

TEST_F(Transitions, MoveAndScaleHelpersUseTheirDurationsAndSwitchOff) {
  RectTransform* r = Panel("R", {0, 0});
  Utils::MoveXOut(r, 125);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(r->anchoredPosition.x, 125);
  EXPECT_FALSE(r->gameObject()->activeSelf());
  Utils::MoveYLate(r, 300, 0.5f);
  EXPECT_TRUE(r->gameObject()->activeSelf());
  Seconds(0.45);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, 0);  // still in its delay
  Seconds(0.4);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, 300);
  r->transform().SetLocalScale({0, 0, 0});
  Utils::ScaleUp(r->gameObject());
  Seconds(0.35);
  EXPECT_FLOAT_EQ(r->transform().localScale().x, 1);
}

TEST_F(Transitions, MoneyTextAnimationsTintThenReturnToWhite) {
  Text* t = UIFactory::CreateText(canvas, "Money", "0", {0.5f, 0.5f}, {}, {200, 50});
  Utils::MoneyTextAnimDown(t);
  EXPECT_EQ(t->color, Color::red());
  Seconds(0.55);
  EXPECT_EQ(t->color, Color::white());
  EXPECT_NEAR(t->transform().localScale().x, 1.1f, 0.01);
  Seconds(0.55);
  EXPECT_NEAR(t->transform().localScale().x, 1.0f, 1e-4);
  Utils::MoneyTextAnimUp(t);
  EXPECT_EQ(t->color, Utils::kMoneyUpColor);
}

TEST_F(Transitions, SetContentSizeChangesCellsOnlyOnTallScreens) {
  auto* grid = UIFactory::CreateRect(canvas, "Grid", {0.5f, 0.5f}, {}, {400, 400})->gameObject();
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {150, 100};
  LogCapture log;
  grid->AddComponent<SetContentSize>();
  Frames(1);
  EXPECT_TRUE(log.Contains("ratio: 0"));
  EXPECT_EQ(layout->cellSize, Vector2(150, 100));
  Screen::SetSize(720, 1600);
  auto* g2 = UIFactory::CreateRect(canvas, "Grid2", {0.5f, 0.5f}, {}, {400, 400})->gameObject();
  auto* l2 = g2->AddComponent<GridLayoutGroup>();
  g2->AddComponent<SetContentSize>();
  Frames(1);
  EXPECT_TRUE(log.Contains("bigger than 2"));
  EXPECT_EQ(l2->cellSize, Vector2(110, 80));
  Screen::SetSize(1280, 720);
}

struct Service : MonoSingleton<Service> {
  static constexpr const char* kTypeName = "Service";
};

TEST_F(Transitions, MonoSingletonIsCreatedLazilyPersistsAndStaysGoneOnceDestroyed) {
  Service::ResetForTests();
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject()->name, "Service");
  EXPECT_EQ(Service::Instance(), s);
  EXPECT_EQ(s->gameObject()->scene(), SceneManager::persistentScene());
  DestroyImmediate(s->gameObject());
  EXPECT_FALSE(Service::IsLive());
  EXPECT_EQ(Service::Instance(), nullptr);
  Service::ResetForTests();
}

TEST_F(Transitions, FirstParentWithComponentStartsAtTheParent) {
  RectTransform* outer = Panel("Outer", {0, 0});
  GameObject* inner = GameObject::Create("Inner", outer->gameObject());
  inner->AddComponent<CanvasGroup>();
  EXPECT_EQ(ExtensionHelpers::GetFirstParentWithComponent<CanvasGroup>(inner), nullptr);
  outer->gameObject()->AddComponent<CanvasGroup>();
  EXPECT_EQ(ExtensionHelpers::GetFirstParentWithComponent<CanvasGroup>(inner),
            outer->GetComponent<CanvasGroup>());
}

}  // namespace
}  // namespace orv::testing
