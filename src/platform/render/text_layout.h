#pragma once
// Sets UTF-8 text into positioned glyph quads inside a rectangle (y up), and
// measures text. Glyphs are rasterised at size * pixelScale so text stays
// crisp on a canvas scaled to the window.
#include <string_view>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/rect.h"
#include "platform/render/text_style.h"

namespace orv {

struct GlyphQuad {
  Rect rect;  // in the layout's units, y up
  Rect uv;    // in the atlas page
  int page = 0;
  char32_t codepoint = 0;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  int fontSize = 0;  // the size used (differs from the style's with best fit)
  int lineCount = 0;
  Vector2 size;  // width of the widest line, height of all lines
};

class TextLayout {
 public:
  static TextLayoutResult Layout(Font& font, std::string_view utf8, const Rect& rect,
                                 const TextStyle& style, float pixelScale = 1.0f);
  // Width of the widest line and height of all lines; maxWidth <= 0: no wrapping.
  static Vector2 Measure(Font& font, std::string_view utf8, int fontSize, bool bold,
                         float maxWidth = 0.0f, float lineSpacing = 1.0f, float pixelScale = 1.0f);
};

}  // namespace orv
