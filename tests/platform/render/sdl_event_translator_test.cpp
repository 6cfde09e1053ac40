#include "platform/render/sdl_event_translator.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
  } else {
    e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override { t.SetWindowSize(640, 360, 1280, 720); }  // a HiDPI window
  std::vector<InputEvent> Feed(const SDL_Event& e) {
    std::vector<InputEvent> out;
    t.Translate(e, out);
    return out;
  }
  SdlEventTranslator t;
};

TEST_F(SdlEventTranslatorTest, MouseIsTouchZeroWhileTheLeftButtonIsDown) {
  auto hover = Feed(Mouse(SDL_MOUSEMOTION, 10, 10));
  ASSERT_EQ(hover.size(), 1u);
  EXPECT_EQ(hover[0].type, InputEventType::MouseMove);

  auto down = Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].type, InputEventType::Touch);
  EXPECT_EQ(down[0].touchId, 0);
  EXPECT_EQ(down[0].phase, TouchPhase::Began);
  EXPECT_EQ(down[0].position, Vector2(200, 600));  // pixels, y up

  auto drag = Feed(Mouse(SDL_MOUSEMOTION, 110, 50));
  ASSERT_EQ(drag.size(), 2u);
  EXPECT_EQ(drag[1].phase, TouchPhase::Moved);
  EXPECT_EQ(drag[1].delta, Vector2(20, 20));

  auto up = Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 50));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Feed(Mouse(SDL_MOUSEMOTION, 120, 50)).size(), 1u);  // hover again, no touch
}

TEST_F(SdlEventTranslatorTest, FingersGetSmallIdsAndMouseCopiesOfThemAreDropped) {
  auto a = Feed(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
  auto b = Feed(Finger(SDL_FINGERDOWN, 42, 0.25f, 0.0f));
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0].touchId, 1);
  EXPECT_EQ(b[0].touchId, 2);
  EXPECT_EQ(b[0].position, Vector2(320, 720));
  EXPECT_TRUE(Feed(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)).empty());
  auto move = Feed(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f));
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].delta, Vector2(0, 180));
  Feed(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
  EXPECT_EQ(Feed(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f))[0].touchId, 1);  // freed id reused
  EXPECT_TRUE(Feed(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f)).empty());  // never went down
}

TEST_F(SdlEventTranslatorTest, KeysAreNamedByTheirPlace) {
  struct Case {
    SDL_Scancode code;
    const char* name;
  } cases[] = {{SDL_SCANCODE_UP, "Up"},         {SDL_SCANCODE_W, "W"},
               {SDL_SCANCODE_SPACE, "Space"},   {SDL_SCANCODE_H, "H"},
               {SDL_SCANCODE_L, "L"},           {SDL_SCANCODE_C, "C"},
               {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_LEFT, "Left"}};
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = c.code;
    auto out = Feed(e);
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].type, InputEventType::KeyDown);
    EXPECT_EQ(out[0].key, c.name);
  }
}

TEST_F(SdlEventTranslatorTest, FocusLossCancelsHeldTouchesAndLowMemoryIsReported) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  auto out = Feed(focus);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(out[1].phase, TouchPhase::Canceled);
  EXPECT_EQ(out[2].type, InputEventType::FocusLost);
  EXPECT_TRUE(Feed(Mouse(SDL_MOUSEBUTTONUP, 10, 10)).empty());  // the release after focus loss

  SDL_Event low{};
  low.type = SDL_APP_LOWMEMORY;
  auto mem = Feed(low);
  ASSERT_EQ(mem.size(), 1u);
  EXPECT_EQ(mem[0].type, InputEventType::LowMemory);
}

TEST_F(SdlEventTranslatorTest, GamepadAxesAreNormalisedAndNamed) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 4;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = -32768;
  auto out = Feed(e);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].control, "leftx");
  EXPECT_EQ(out[0].gamepad, 4);
  EXPECT_FLOAT_EQ(out[0].value, -1.0f);
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  auto press = Feed(b);
  ASSERT_EQ(press.size(), 1u);
  EXPECT_EQ(press[0].control, "a");
}

}  // namespace
}  // namespace orv
