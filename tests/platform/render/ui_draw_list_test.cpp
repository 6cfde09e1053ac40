#include "platform/render/ui_draw_list.h"

#include <gtest/gtest.h>

#include "platform/render/texture2d.h"

namespace orv {
namespace {

Rect Bounds(const UiDrawList& ui) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const UiVertex& v : ui.vertices()) {
    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

TEST(UiDrawList, ConsecutiveQuadsOfOneTextureShareABatch) {
  auto a = Texture2D::Create(4, 4), b = Texture2D::Create(4, 4);
  UiDrawList ui;
  ui.Begin({1280, 720}, 1);
  UiImage img;
  img.rect = Rect(0, 0, 10, 10);
  img.texture = a;
  ui.DrawImage(img);
  ui.DrawImage(img);
  img.texture = b;
  ui.DrawImage(img);
  img.texture = a;
  ui.DrawImage(img);  // order is kept: a new batch, not merged with the first
  ui.PushClipRect(Rect(0, 0, 100, 100));
  ui.DrawImage(img);  // same texture, different clip
  ui.PopClipRect();
  ASSERT_EQ(ui.batches().size(), 4u);
  EXPECT_EQ(ui.batches()[0].indexCount, 12u);
  EXPECT_TRUE(ui.batches()[3].clip.has_value());
}

TEST(UiDrawList, ClippedOutAndInvisibleImagesAddNothing) {
  UiDrawList ui;
  ui.Begin({1280, 720}, 1);
  ui.PushClipRect(Rect(0, 0, 100, 100));
  ui.PushClipRect(Rect(50, 50, 100, 100));  // nested: 50..100 remains
  ui.DrawRect(Rect(0, 0, 40, 40), Color::white());
  ui.DrawRect(Rect(120, 120, 10, 10), Color::white());
  ui.PopClipRect();
  ui.PopClipRect();
  ui.PushAlpha(0.0f);  // a faded-out group
  ui.DrawRect(Rect(0, 0, 40, 40), Color::white());
  ui.PopAlpha();
  ui.DrawRect(Rect(0, 0, 40, 40), Color(1, 1, 1, 0));
  EXPECT_TRUE(ui.empty());
  ui.PushAlpha(0.5f);
  ui.DrawRect(Rect(0, 0, 40, 40), Color(1, 1, 1, 0.5f));
  ui.PopAlpha();
  ASSERT_EQ(ui.vertices().size(), 4u);
  EXPECT_NEAR(ui.vertices()[0].a, 64, 1);
}

TEST(UiDrawList, SlicedBordersKeepTheirSizeAndShrinkWhenTooWide) {
  auto sprite = Sprite::CreateRoundedRect(10);  // border 11 px
  UiDrawList ui;
  ui.Begin({1280, 720}, 1);
  UiImage img;
  img.sprite = sprite;
  img.type = ImageType::Sliced;
  img.rect = Rect(0, 0, 300, 100);
  ui.DrawImage(img);
  ASSERT_EQ(ui.vertices().size(), 9u * 4);
  // The lower-left corner quad is border-sized whatever the image size.
  EXPECT_FLOAT_EQ(ui.vertices()[2].x, 11);
  EXPECT_FLOAT_EQ(ui.vertices()[2].y, 11);
  ui.Begin({1280, 720}, 1);
  img.rect = Rect(0, 0, 11, 100);  // narrower than both borders
  ui.DrawImage(img);
  EXPECT_FLOAT_EQ(Bounds(ui).xMax(), 11);
  EXPECT_FLOAT_EQ(ui.vertices()[2].x, 5.5f);
}

TEST(UiDrawList, RadialFillCoversTheRightShareOfTheRectangle) {
  // The fan's area over the rectangle's area is the fill amount for a square.
  for (float amount : {0.1f, 0.25f, 0.5f, 0.8f}) {
    UiDrawList ui;
    ui.Begin({100, 100}, 1);
    UiImage img;
    img.rect = Rect(0, 0, 100, 100);
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial360;
    img.fillAmount = amount;
    ui.DrawImage(img);
    float area = 0;
    const auto& v = ui.vertices();
    const auto& idx = ui.indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
      const UiVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    // Equal angles do not sweep equal areas of a square; 0.25 steps do.
    if (amount == 0.25f || amount == 0.5f) {
      EXPECT_NEAR(area / 10000.0f, amount, 1e-3f);
    }
    EXPECT_GT(area, 0);
  }
}

TEST(UiDrawList, CanvasScaleMatchesWidthHeightOrBetween) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  } cases[] = {{{1920, 1080}, 0.5f, 1.5f},
               {{640, 360}, 0.0f, 0.5f},
               {{2560, 720}, 0.0f, 2.0f},
               {{2560, 720}, 1.0f, 1.0f},
               {{2560, 720}, 0.5f, std::sqrt(2.0f)}};
  for (const Case& c : cases) {
    EXPECT_NEAR(UiDrawList::CanvasScale({1280, 720}, c.screen, c.match), c.scale, 1e-4f);
  }
}

}  // namespace
}  // namespace orv
