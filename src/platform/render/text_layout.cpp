#include "platform/render/text_layout.h"

#include <cmath>

namespace orv {

namespace {

struct Line {
  size_t begin = 0, end = 0;  // codepoint range, trailing spaces excluded
  float width = 0;
};

struct Setting {
  int rasterSize = 1;
  float unit = 1;  // layout units per raster pixel
  FontLineMetrics metrics;
  std::vector<Line> lines;
  float height = 0;
  float widest = 0;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

float Advance(Font& font, const std::u32string& text, size_t i, int size, bool bold) {
  float a = font.GetGlyph(text[i], size, bold).advance;
  if (i + 1 < text.size() && text[i + 1] != U'\n')
    a += font.GetKerning(text[i], text[i + 1], size, bold);
  return a;
}

// Breaks text into lines at newlines and, when maxWidth > 0, at spaces (or
// inside a word longer than the line).
Setting Set(Font& font, const std::u32string& text, int fontSize, bool bold, float maxWidth,
            float lineSpacing, float pixelScale) {
  Setting s;
  s.rasterSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  s.unit = static_cast<float>(fontSize) / s.rasterSize;
  s.metrics = font.GetLineMetrics(s.rasterSize, bold);
  float limit = maxWidth > 0 ? maxWidth / s.unit : 0;  // raster pixels

  Line cur;
  size_t lastBreak = SIZE_MAX;  // index of the space we may break at
  float widthAtBreak = 0;
  float x = 0;
  auto finish = [&](size_t end, float width) {
    Line l{cur.begin, end, width};
    while (l.end > l.begin && IsSpace(text[l.end - 1])) {
      --l.end;
      l.width -= font.GetGlyph(U' ', s.rasterSize, bold).advance;
    }
    s.lines.push_back(l);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\n') {
      finish(i, x);
      cur.begin = i + 1;
      x = 0;
      lastBreak = SIZE_MAX;
      continue;
    }
    float adv = Advance(font, text, i, s.rasterSize, bold);
    if (limit > 0 && !IsSpace(c) && x + adv > limit && i > cur.begin) {
      if (lastBreak != SIZE_MAX) {
        finish(lastBreak, widthAtBreak);
        cur.begin = lastBreak + 1;
        // Re-measure the part of the word already placed on the new line.
        x = 0;
        for (size_t k = cur.begin; k < i; ++k) x += Advance(font, text, k, s.rasterSize, bold);
      } else {
        finish(i, x);
        cur.begin = i;
        x = 0;
      }
      lastBreak = SIZE_MAX;
    }
    if (IsSpace(c)) {
      lastBreak = i;
      widthAtBreak = x;
    }
    x += adv;
  }
  finish(text.size(), x);
  for (Line& l : s.lines) {
    l.width = std::max(0.0f, l.width) * s.unit;
    s.widest = std::max(s.widest, l.width);
  }
  float lineH = s.metrics.lineHeight * lineSpacing * s.unit;
  s.height = s.lines.empty() ? 0
                             : lineH * static_cast<float>(s.lines.size() - 1) +
                                   (s.metrics.ascender + s.metrics.descender) * s.unit;
  return s;
}

bool Fits(const Setting& s, const Rect& rect, bool wrap) {
  return s.height <= rect.height + 0.01f && (wrap || s.widest <= rect.width + 0.01f);
}

}  // namespace

TextLayoutResult TextLayout::Layout(Font& font, std::string_view utf8, const Rect& rect,
                                    const TextStyle& style, float pixelScale) {
  std::u32string text = DecodeUtf8(utf8);
  float wrapWidth = style.wrap ? rect.width : 0.0f;
  int size = std::max(1, style.fontSize);
  Setting s;
  if (style.bestFit) {
    int lo = std::max(1, style.minSize), hi = std::max(lo, style.maxSize);
    s = Set(font, text, lo, style.bold, wrapWidth, style.lineSpacing, pixelScale);
    size = lo;
    while (lo < hi) {  // largest size that fits
      int mid = (lo + hi + 1) / 2;
      Setting t = Set(font, text, mid, style.bold, wrapWidth, style.lineSpacing, pixelScale);
      if (Fits(t, rect, style.wrap)) {
        lo = mid;
        s = std::move(t);
        size = mid;
      } else {
        hi = mid - 1;
      }
    }
  } else {
    s = Set(font, text, size, style.bold, wrapWidth, style.lineSpacing, pixelScale);
  }

  TextLayoutResult out;
  out.fontSize = size;
  out.lineCount = static_cast<int>(s.lines.size());
  out.size = {s.widest, s.height};
  int col = static_cast<int>(style.alignment) % 3;
  int row = static_cast<int>(style.alignment) / 3;
  float top = row == 0   ? rect.yMax()
              : row == 1 ? rect.center().y + s.height * 0.5f
                         : rect.yMin() + s.height;
  float lineH = s.metrics.lineHeight * style.lineSpacing * s.unit;
  float baseline = top - s.metrics.ascender * s.unit;
  for (const Line& line : s.lines) {
    float x = col == 0   ? rect.xMin()
              : col == 1 ? rect.center().x - line.width * 0.5f
                         : rect.xMax() - line.width;
    // Snap pens to raster pixels so glyphs are not resampled between texels.
    float pen = std::round(x / s.unit);
    float base = std::round(baseline / s.unit);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = font.GetGlyph(text[i], s.rasterSize, style.bold);
      if (g.width > 0 && g.height > 0) {
        GlyphQuad q;
        q.rect = Rect((pen + g.left) * s.unit, (base + g.top - g.height) * s.unit, g.width * s.unit,
                      g.height * s.unit);
        q.uv = g.uv;
        q.page = g.page;
        q.codepoint = text[i];
        out.quads.push_back(q);
      }
      pen += Advance(font, text, i, s.rasterSize, style.bold);
    }
    baseline -= lineH;
  }
  return out;
}

Vector2 TextLayout::Measure(Font& font, std::string_view utf8, int fontSize, bool bold,
                            float maxWidth, float lineSpacing, float pixelScale) {
  Setting s =
      Set(font, DecodeUtf8(utf8), std::max(1, fontSize), bold, maxWidth, lineSpacing, pixelScale);
  return {s.widest, s.height};
}

}  // namespace orv
