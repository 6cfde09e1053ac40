#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::Default();
    if (!font_) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  }
  static Rect Extent(const TextLayoutResult& r) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : r.quads) {
      x0 = std::min(x0, q.rect.xMin());
      y0 = std::min(y0, q.rect.yMin());
      x1 = std::max(x1, q.rect.xMax());
      y1 = std::max(y1, q.rect.yMax());
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
  }
  std::shared_ptr<Font> font_;
};

TEST(Utf8, DecodesTurkishAndReplacesMalformedBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"ğüşıöçİ", U"ğüşıöçİ"},
      {"a\xC4", U"a\uFFFD"},                    // truncated two-byte sequence
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST_F(TextLayoutTest, TurkishLettersAreRealGlyphsDistinctFromTheMissingBox) {
  // U+0E01 (Thai) is not in DejaVu Sans, so it stands for the missing-glyph box.
  ASSERT_FALSE(font_->HasGlyph(U'\u0E01'));
  int bw, bh;
  std::vector<uint8_t> box = font_->RasterizeCoverage(U'\u0E01', 32, false, bw, bh);
  std::u32string letters = U"ğüşıöçİĞÜŞÖÇ";
  std::vector<std::vector<uint8_t>> seen;
  for (char32_t cp : letters) {
    EXPECT_TRUE(font_->HasGlyph(cp)) << static_cast<uint32_t>(cp);
    EXPECT_TRUE(font_->HasGlyph(cp, true)) << static_cast<uint32_t>(cp);
    int w, h;
    std::vector<uint8_t> cov = font_->RasterizeCoverage(cp, 32, false, w, h);
    EXPECT_FALSE(w == bw && h == bh && cov == box) << static_cast<uint32_t>(cp);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), cov), 0) << static_cast<uint32_t>(cp);
    seen.push_back(cov);
  }
}

TEST_F(TextLayoutTest, MeasureGrowsWithWidthOfLettersAndWithLines) {
  Vector2 wide = TextLayout::Measure(*font_, "WWWW", 24, false);
  Vector2 narrow = TextLayout::Measure(*font_, "iiii", 24, false);
  Vector2 bold = TextLayout::Measure(*font_, "WWWW", 24, true);
  Vector2 twoLines = TextLayout::Measure(*font_, "WWWW\nii", 24, false);
  EXPECT_GT(wide.x, narrow.x * 2);
  EXPECT_GT(bold.x, wide.x);
  EXPECT_FLOAT_EQ(twoLines.x, wide.x);
  EXPECT_GT(twoLines.y, wide.y * 1.8f);
  // A canvas scaled to the window rasterises bigger but measures the same.
  Vector2 scaled = TextLayout::Measure(*font_, "WWWW", 24, false, 0, 1, 2.0f);
  EXPECT_NEAR(scaled.x, wide.x, wide.x * 0.05f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheRectangle) {
  TextStyle style;
  style.fontSize = 20;
  style.wrap = true;
  Rect rect(10, 10, 120, 300);
  auto r = TextLayout::Layout(*font_, "Garaj ayarları ve araç seçimi burada", rect, style);
  EXPECT_GE(r.lineCount, 3);
  Rect e = Extent(r);
  EXPECT_GE(e.xMin(), rect.xMin() - 1);
  EXPECT_LE(e.xMax(), rect.xMax() + 1);
  // A word longer than the line breaks inside the word instead of overflowing.
  auto longWord = TextLayout::Layout(*font_, "Çekoslovakyalılaştıramadıklarımızdan",
                                     Rect(0, 0, 100, 400), style);
  EXPECT_GE(longWord.lineCount, 3);
  EXPECT_LE(Extent(longWord).xMax(), 101);
}

TEST_F(TextLayoutTest, AlignmentPlacesTextAgainstTheChosenEdges) {
  Rect rect(100, 100, 400, 200);
  struct Case {
    TextAnchor anchor;
    int col, row;  // 0 left/top, 1 centre, 2 right/bottom
  } cases[] = {{TextAnchor::UpperLeft, 0, 0},
               {TextAnchor::MiddleCenter, 1, 1},
               {TextAnchor::LowerRight, 2, 2},
               {TextAnchor::UpperRight, 2, 0},
               {TextAnchor::LowerLeft, 0, 2}};
  for (const Case& c : cases) {
    TextStyle style;
    style.fontSize = 30;
    style.alignment = c.anchor;
    Rect e = Extent(TextLayout::Layout(*font_, "Hamle", rect, style));
    SCOPED_TRACE(static_cast<int>(c.anchor));
    const float tol = 6;
    if (c.col == 0) {
      EXPECT_NEAR(e.xMin(), rect.xMin(), tol);
    }
    if (c.col == 1) {
      EXPECT_NEAR(e.center().x, rect.center().x, tol);
    }
    if (c.col == 2) {
      EXPECT_NEAR(e.xMax(), rect.xMax(), tol);
    }
    if (c.row == 0) {
      EXPECT_NEAR(e.yMax(), rect.yMax(), 10);
    }
    if (c.row == 1) {
      EXPECT_NEAR(e.center().y, rect.center().y, 10);
    }
    if (c.row == 2) {
      EXPECT_NEAR(e.yMin(), rect.yMin(), 10);
    }
    EXPECT_TRUE(rect.Contains(e.center()));
  }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextStyle style;
  style.bestFit = true;
  style.wrap = false;
  style.minSize = 8;
  style.maxSize = 120;
  Rect rect(0, 0, 200, 60);
  auto r = TextLayout::Layout(*font_, "Sürüş modu", rect, style);
  EXPECT_GT(r.fontSize, 8);
  EXPECT_LT(r.fontSize, 120);
  EXPECT_LE(r.size.x, rect.width + 0.5f);
  Vector2 bigger = TextLayout::Measure(*font_, "Sürüş modu", r.fontSize + 1, false);
  EXPECT_TRUE(bigger.x > rect.width || bigger.y > rect.height);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Text laid out after the font let its glyphs go comes out as before: the
// letters are rasterised again into fresh pages, at the same places.
TEST(FontGlyphRelease, TextAfterAReleaseLaysOutAsBefore) {
  auto font = Font::Default();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  TextStyle style;
  style.fontSize = 24;
  const Rect rect(0, 0, 400, 60);
  const std::string text = "Şoför ağır değil";
  auto before = TextLayout::Layout(*font, text, rect, style);
  ASSERT_FALSE(font->pages().empty());
  const size_t quads = before.quads.size();

  EXPECT_GE(font->ReleaseGlyphs(), static_cast<size_t>(Font::kPageSize) * Font::kPageSize * 4);
  EXPECT_TRUE(font->pages().empty());
  auto after = TextLayout::Layout(*font, text, rect, style);
  ASSERT_EQ(after.quads.size(), quads);
  for (size_t i = 0; i < quads; ++i) {
    EXPECT_EQ(after.quads[i].rect.xMin(), before.quads[i].rect.xMin());
    EXPECT_LT(static_cast<size_t>(after.quads[i].page), font->pages().size());
  }
  EXPECT_FALSE(font->pages().empty());
}

}  // namespace
}  // namespace orv
