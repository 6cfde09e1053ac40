// Moving, turning and sizing the edited decal: pinch limits, axis locks, the
// drag turned to each view, two fingers that do not drag, and real fingers.
#include "decals/decal_touch.h"

#include <gtest/gtest.h>

#include "game/decals/decals_fixture.h"
#include "platform/core/input.h"

namespace orv::gametest {
namespace {

class DecalTouchTest : public DecalsTest {
 protected:
  void SetUp() override {
    DecalsTest::SetUp();
    c = MakeController(true);
    touch = c->decalTouch.get();
    layer = c->AddLayer(0);
    Frames(1);
  }
  DecalsController* c = nullptr;
  DecalTouch* touch = nullptr;
  std::shared_ptr<DecalLayer> layer;
};

TEST_F(DecalTouchTest, PinchingStaysWithinItsLimitsAndItsAxisLocks) {
  ASSERT_TRUE(touch);
  EXPECT_TRUE(touch->canGetInput);
  EXPECT_EQ(touch->decal.get(), layer->obj1_Diffuse.get());
  struct Case {
    float width, height, pinch;
    bool onlyX, onlyY;
    float wantW, wantH;
  } cases[] = {{0.03f, 0.03f, 0.5f, false, false, 0.02f, 0.02f},
               {1.5f, 1.5f, 1.5f, false, false, 2.0f, 2.0f},
               {0.2f, 0.1f, 2, true, false, 0.4f, 0.1f},
               {0.2f, 0.1f, 2, false, true, 0.2f, 0.2f},
               {0.2f, 0.1f, 1, false, false, 0.2f, 0.1f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pinch);
    layer->SetWidth(k.width);
    layer->SetHeight(k.height);
    touch->isOnlyX = k.onlyX;
    touch->isOnlyY = k.onlyY;
    touch->Apply(0, 0, 0, k.pinch, 2);
    EXPECT_NEAR(layer->GetWidth(), k.wantW, 1e-6f);
    EXPECT_NEAR(layer->GetHeight(), k.wantH, 1e-6f);
  }
  EXPECT_NEAR(layer->width, 0.2f, 1e-6f) << "the cached width is not the transform's";
}

TEST_F(DecalTouchTest, OneFingerDragsByTexturePixelsTurnedToTheView) {
  touch->snapping = false;
  const float px = 1.0f / static_cast<float>(kRes);
  struct Case {
    void (DecalTouch::*view)();
    float dx, dy;
    float wantX, wantY;  // movement of the layer in texture units
  } cases[] = {{&DecalTouch::TopView, 0, 10, 0, 10 * px},
               {&DecalTouch::RightView, 0, 10, -10 * px, 0},
               {&DecalTouch::LeftView, 0, 10, 10 * px, 0},
               {&DecalTouch::LeftView, 10, 0, 0, -10 * px}};
  for (const Case& k : cases) {
    (touch->*k.view)();
    Vector3 before = layer->GetPosition();
    touch->Apply(k.dx, k.dy, 0, 1, 1);
    Vector3 after = layer->GetPosition();
    EXPECT_NEAR(after.x - before.x, k.wantX, 1e-6f);
    EXPECT_NEAR(after.y - before.y, k.wantY, 1e-6f);
    EXPECT_FLOAT_EQ(after.z, before.z);
  }
}

TEST_F(DecalTouchTest, TwoFingersTwistAndPinchButDoNotDrag) {
  Vector3 before = layer->GetPosition();
  touch->Apply(30, 40, 15, 1.2f, 2);
  EXPECT_EQ(layer->GetPosition(), before);
  EXPECT_NEAR(layer->GetRotation(), 15, 1e-3f);
  // Off: nothing moves at all.
  c->StopFingerInput();
  touch->Apply(30, 40, 15, 1.2f, 1);
  EXPECT_EQ(layer->GetPosition(), before);
  EXPECT_NEAR(layer->GetRotation(), 15, 1e-3f);
}

TEST_F(DecalTouchTest, ARealFingerDragsTheDecalWhereNoControlIs) {
  touch->snapping = false;
  touch->TopView();
  Vector3 before = layer->GetPosition();
  Input::PointerDown(3, {900, 300});
  Frames(1);
  for (int i = 1; i <= 4; ++i) {
    Input::PointerMove(3, {900.0f + 8 * static_cast<float>(i), 300});
    Frames(1);
  }
  Input::PointerUp(3);
  Frames(1);
  EXPECT_NEAR(layer->GetPosition().x - before.x, 32.0f / kRes, 1e-5f);
}

TEST_F(DecalTouchTest, SnappingHoldsNearCentreLinesAndAnglesAndLetsGoFurtherOn) {
  touch->TopView();
  // The left side (the first area): centre lines at x 0.15 and y -0.5; one
  // texture pixel is 1/256.
  layer->SetPosition({0.10f, -0.40f, 1});
  layer->SetRotation(0);
  touch->Apply(0, 0, 0, 1, 0);   // a new gesture starts from here
  touch->Apply(12, 0, 0, 1, 1);  // to x 0.147: held on 0.15
  EXPECT_FLOAT_EQ(layer->GetPosition().x, 0.15f);
  touch->Apply(6, 0, 0, 1, 1);  // raw 0.170: free again
  EXPECT_NEAR(layer->GetPosition().x, 0.10f + 18.0f / kRes, 1e-5f);
  struct Case {
    float twist, want;
  } turns[] = {{13, 15}, {7, 20}, {24, 44 + 1}, {31, 75}, {13, 88 + 2}};
  for (const Case& k : turns) {
    touch->Apply(0, 0, k.twist, 1, 2);
    EXPECT_NEAR(layer->GetRotation(), k.want, 1e-3f) << k.twist;
  }
  touch->snapping = false;
  touch->Apply(0, 0, -1, 1, 2);
  EXPECT_NEAR(layer->GetRotation(), 87, 1e-3f) << "raw turn without snapping";
}

}  // namespace
}  // namespace orv::gametest
