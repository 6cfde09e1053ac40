#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "support/ui_fixture.h"

namespace orv::testing {
namespace {

class UI : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = UIFactory::CreateCanvas("Canvas");
  }
  // A tap at canvas coordinates (the canvas is 1280 x 720 at this window size).
  void Tap(Vector2 c) {
    Input::PointerDown(0, c);
    Frames(1);
    Input::PointerUp(0);
    Frames(1);
  }
  Canvas* canvas = nullptr;
};

TEST_F(UI, AClickReachesTheTopMostButtonOnly) {
  int below = 0, above = 0;
  Button* b1 =
      UIFactory::CreateButton(canvas->gameObject(), "Below", "1", {0.5f, 0.5f}, {0, 0}, {200, 100});
  Button* b2 = UIFactory::CreateButton(canvas->gameObject(), "Above", "2", {0.5f, 0.5f}, {50, 0},
                                       {200, 100});
  b1->onClick.AddListener([&] { ++below; });
  b2->onClick.AddListener([&] { ++above; });
  Tap({640 + 100, 360});  // inside both: the later sibling is on top
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Tap({640 - 80, 360});  // inside the lower one only
  EXPECT_EQ(below, 1);
  EXPECT_TRUE(EventSystem::IsScreenPointOverUI({640, 360}));
  EXPECT_FALSE(EventSystem::IsScreenPointOverUI({10, 10}));
}

TEST_F(UI, NonInteractableAndGroupLockedButtonsIgnoreClicks) {
  int clicks = 0;
  Button* b =
      UIFactory::CreateButton(canvas->gameObject(), "B", "x", {0.5f, 0.5f}, {0, 0}, {200, 100});
  b->onClick.AddListener([&] { ++clicks; });
  b->interactable = false;
  Tap({640, 360});
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap({640, 360});
  EXPECT_EQ(clicks, 0);
  canvas->GetComponent<CanvasGroup>()->interactable = true;
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UI, ReleasingOutsideOrDraggingIsNotAClick) {
  int clicks = 0;
  Button* b =
      UIFactory::CreateButton(canvas->gameObject(), "B", "x", {0.5f, 0.5f}, {0, 0}, {200, 100});
  b->onClick.AddListener([&] { ++clicks; });
  Input::PointerDown(0, {640, 360});
  Frames(1);
  Input::PointerMove(0, {1000, 600});
  Frames(1);
  Input::PointerUp(0);
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UI, SliderFollowsTheDragAndScrollContentStaysInside) {
  RectTransform* rt =
      UIFactory::CreateRect(canvas->gameObject(), "S", {0.5f, 0.5f}, {0, 0}, {400, 40});
  rt->gameObject()->AddComponent<Image>();
  auto* s = rt->gameObject()->AddComponent<Slider>();
  s->minValue = 0.05f;
  s->maxValue = 0.45f;
  float seen = -1;
  s->onValueChanged.AddListener([&](float v) { seen = v; });
  Input::PointerDown(0, {640 - 200 + 300, 360});  // 3/4 along
  Frames(1);
  EXPECT_NEAR(s->value(), 0.35f, 1e-3);
  EXPECT_NEAR(seen, 0.35f, 1e-3);
  Input::PointerMove(0, {2000, 360});
  Frames(1);
  EXPECT_NEAR(s->value(), 0.45f, 1e-4);  // clamped at the end
  Input::PointerUp(0);
  Frames(1);

  Image* view = UIFactory::CreateImage(canvas->gameObject(), "View", {0.5f, 0.5f}, {0, 0},
                                       {300, 200}, Color::white());
  RectTransform* content =
      UIFactory::CreateRect(view->gameObject(), "Content", {0.5f, 0.5f}, {0, 0}, {300, 600});
  auto* sr = view->gameObject()->AddComponent<ScrollRect>();
  sr->content = content;
  sr->inertia = false;
  Input::PointerDown(0, {640, 360});
  Frames(1);
  Input::PointerMove(0, {640, 360 + 100});
  Frames(1);
  Input::PointerMove(0, {640, 360 + 5000});
  Frames(1);
  Input::PointerUp(0);
  Frames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400);  // 600 - 200 of slack

  // The mouse wheel scrolls the list under the pointer and nothing elsewhere.
  struct Wheel {
    const char* name;
    Vector2 mouse;
    float notches, y;
  } wheels[] = {{"up over the list goes back toward its start", {640, 360}, 2, 400 - 2 * 80},
                {"down over it goes on, clamped at the end", {640, 360}, -10, 400},
                {"beside the list nothing moves", {100, 100}, 3, 400}};
  for (const Wheel& w : wheels) {
    SCOPED_TRACE(w.name);
    Input::MouseMove(w.mouse);
    Input::Scroll(w.notches);
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, w.y);
  }
}

TEST_F(UI, ATapPressedAndReleasedWithinOneFrameStillClicks) {
  int clicks = 0;
  Button* b =
      UIFactory::CreateButton(canvas->gameObject(), "B", "x", {0.5f, 0.5f}, {0, 0}, {200, 100});
  b->onClick.AddListener([&] { ++clicks; });
  Input::PointerDown(0, {640, 360});
  Input::PointerUp(0);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);  // seen as ended only now
  EXPECT_EQ(clicks, 0);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UI, AMaskedFieldShowsADotPerCharacterAndKeepsWhatWasTyped) {
  GameObject* box =
      UIFactory::CreateRect(canvas->gameObject(), "Field", {0.5f, 0.5f}, {}, {300, 60})->gameObject();
  Text* shown = UIFactory::CreateText(box, "Text", "", {0.5f, 0.5f}, {}, {300, 60}, 24,
                                      TextAnchor::MiddleCenter, Color::black());
  auto* field = box->AddComponent<InputField>();
  field->textComponent = shown;
  field->masked = true;
  field->SetText("\xc5\x9fifre1", false);  // six characters, seven bytes
  Frames(1);
  EXPECT_EQ(field->text(), "\xc5\x9fifre1");
  std::string dots;
  for (int i = 0; i < 6; ++i) dots += "\u2022";
  EXPECT_EQ(shown->text, dots);
  field->masked = false;
  Frames(1);
  EXPECT_EQ(shown->text, "\xc5\x9fifre1");
}

TEST_F(UI, CanvasScalesTheReferenceResolutionToTheWindow) {
  Screen::SetSize(2560, 1440);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
  EXPECT_FLOAT_EQ(canvas->size().x, 1280);
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace orv::testing
