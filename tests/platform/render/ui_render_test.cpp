#include <gtest/gtest.h>

#include "platform/render/text_layout.h"
#include "platform/render/ui_draw_list.h"
#include "render_fixture.h"

namespace orv {
namespace {

using testing::RenderFixture;

class UiRenderTest : public RenderFixture {
 protected:
  // Draws one frame of UI only (canvas = pixels) and reads it back.
  template <typename F>
  std::shared_ptr<Texture2D> DrawUi(F&& draw) {
    renderer_->BeginFrame();
    draw(renderer_->ui());
    renderer_->EndFrame();
    return renderer_->ReadScreenPixels();
  }
};

enum class Half { Left, Right, Bottom, Top };

TEST_F(UiRenderTest, FillAmountHalfFillsTheExpectedHalf) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    Half half;
  } cases[] = {
      {"horizontal from left", FillMethod::Horizontal, FillOrigin::Left, true, Half::Left},
      {"horizontal from right", FillMethod::Horizontal, FillOrigin::Right, true, Half::Right},
      {"vertical from bottom", FillMethod::Vertical, FillOrigin::Bottom, true, Half::Bottom},
      {"vertical from top", FillMethod::Vertical, FillOrigin::Top, true, Half::Top},
      {"radial from bottom, clockwise", FillMethod::Radial360, FillOrigin::RadialBottom, true,
       Half::Left},
      {"radial from bottom, anticlockwise", FillMethod::Radial360, FillOrigin::RadialBottom, false,
       Half::Right},
      {"radial from top, clockwise", FillMethod::Radial360, FillOrigin::RadialTop, true,
       Half::Right},
      {"radial from left, clockwise", FillMethod::Radial360, FillOrigin::RadialLeft, true,
       Half::Top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto px = DrawUi([&](UiDrawList& ui) {
      UiImage img;
      img.rect = Rect(0, 0, kSize, kSize);
      img.type = ImageType::Filled;
      img.fillMethod = c.method;
      img.fillOrigin = c.origin;
      img.fillClockwise = c.clockwise;
      img.fillAmount = 0.5f;
      ui.DrawImage(img);
    });
    int lit = Count(*px, [](int, int, Color32 p) { return p.r > 128; });
    EXPECT_NEAR(lit, kSize * kSize / 2, kSize);  // half, give or take the edge row
    int wrongSide = Count(*px, [&](int x, int y, Color32 p) {
      bool in = c.half == Half::Left     ? x < kSize / 2 - 1
                : c.half == Half::Right  ? x > kSize / 2
                : c.half == Half::Bottom ? y < kSize / 2 - 1
                                         : y > kSize / 2;
      bool out = c.half == Half::Left     ? x > kSize / 2
                 : c.half == Half::Right  ? x < kSize / 2 - 1
                 : c.half == Half::Bottom ? y > kSize / 2
                                          : y < kSize / 2 - 1;
      return (in && p.r <= 128) || (out && p.r > 128);
    });
    EXPECT_EQ(wrongSide, 0);
  }
}

TEST_F(UiRenderTest, ClipRectCutsImagesLikeAScrollView) {
  auto px = DrawUi([&](UiDrawList& ui) {
    ui.PushClipRect(Rect(8, 8, 24, 48));
    ui.DrawRect(Rect(0, 0, kSize, kSize), Color::white());  // partly inside: scissored
    ui.PopClipRect();
  });
  int outside = Count(*px, [](int x, int y, Color32 p) {
    bool in = x >= 8 && x < 32 && y >= 8 && y < 56;
    return in != (p.r > 128);
  });
  EXPECT_EQ(outside, 0);
}

TEST_F(UiRenderTest, TurkishTextRendersEveryGlyph) {
  auto font = Font::Default();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  surface_->Resize(256, 64);
  TextStyle style;
  style.fontSize = 32;
  style.alignment = TextAnchor::MiddleCenter;
  style.color = Color::white();
  const Rect rect(0, 0, 256, 64);
  const std::string text = "ğüşıöçİ";
  auto px = DrawUi([&](UiDrawList& ui) { ui.DrawText(*font, text, rect, style); });
  auto layout = TextLayout::Layout(*font, text, rect, style);
  ASSERT_EQ(layout.quads.size(), 7u);
  // Every glyph's box holds ink, and the ink is not the missing-glyph box:
  // that box is a hollow rectangle, so its centre row has ink only at the ends.
  for (const GlyphQuad& q : layout.quads) {
    SCOPED_TRACE(static_cast<uint32_t>(q.codepoint));
    EXPECT_TRUE(font->HasGlyph(q.codepoint));
    int x0 = static_cast<int>(q.rect.xMin()), x1 = static_cast<int>(q.rect.xMax());
    int y0 = static_cast<int>(q.rect.yMin()), y1 = static_cast<int>(q.rect.yMax());
    int ink = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) ink += px->GetPixel32(x, y).r > 128 ? 1 : 0;
    }
    EXPECT_GT(ink, 6);
    EXPECT_LT(ink, (x1 - x0 + 1) * (y1 - y0 + 1) * 3 / 4);
  }
  // Distinct glyphs: no two letters leave the same ink pattern.
  std::vector<std::vector<bool>> patterns;
  for (const GlyphQuad& q : layout.quads) {
    std::vector<bool> pat;
    for (int y = static_cast<int>(q.rect.yMin()); y <= static_cast<int>(q.rect.yMax()); ++y) {
      for (int x = static_cast<int>(q.rect.xMin()); x <= static_cast<int>(q.rect.xMax()); ++x) {
        pat.push_back(px->GetPixel32(x, y).r > 128);
      }
    }
    EXPECT_EQ(std::count(patterns.begin(), patterns.end(), pat), 0);
    patterns.push_back(pat);
  }
  // Nothing is drawn outside the glyph boxes.
  int stray = Count(*px, [&](int x, int y, Color32 p) {
    if (p.r <= 40) return false;
    for (const GlyphQuad& q : layout.quads) {
      if (x >= q.rect.xMin() - 1 && x <= q.rect.xMax() + 1 && y >= q.rect.yMin() - 1 &&
          y <= q.rect.yMax() + 1) {
        return false;
      }
    }
    return true;
  });
  EXPECT_EQ(stray, 0);
  surface_->Resize(kSize, kSize);
}

TEST_F(UiRenderTest, UiBatchesAreTheDrawCalls) {
  auto sprite = Sprite::CreateRoundedRect(6);
  DrawUi([&](UiDrawList& ui) {
    for (int i = 0; i < 20; ++i) {
      UiImage img;
      img.rect = Rect(static_cast<float>(i), 0, 30, 30);
      img.sprite = sprite;
      img.type = ImageType::Sliced;
      ui.DrawImage(img);
    }
  });
  EXPECT_EQ(renderer_->stats().uiBatches, 1);
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

}  // namespace
}  // namespace orv
