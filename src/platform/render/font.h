#pragma once
// A font family (regular and bold faces) rasterised on demand into glyph
// atlas pages (white RGBA textures whose alpha is the glyph's coverage).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/rect.h"
#include "platform/render/texture2d.h"

namespace orv {

struct FontLineMetrics {
  float ascender = 0;   // pixels above the baseline
  float descender = 0;  // pixels below the baseline (positive)
  float lineHeight = 0;
};

struct Glyph {
  bool present = false;  // false: the font has no such letter; the box is drawn
  int page = 0;
  Rect uv;          // inside the atlas page
  float left = 0;   // from the pen to the bitmap's left edge, pixels
  float top = 0;    // from the baseline up to the bitmap's top edge
  float width = 0;  // bitmap size in pixels
  float height = 0;
  float advance = 0;  // pen movement in pixels
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null (with a log line) when a file is missing or not a font. An empty
  // bold path synthesises nothing: bold text uses the regular face.
  static std::shared_ptr<Font> Load(const std::string& regularPath, const std::string& boldPath);
  // DejaVu Sans and DejaVu Sans Bold, loaded once; null when not installed.
  static std::shared_ptr<Font> Default();
  static constexpr const char* kDefaultRegularPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBoldPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  bool HasGlyph(char32_t codepoint, bool bold = false) const;
  // Rasterises on first use; the reference stays valid until ReleaseGlyphs.
  const Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool bold);
  // Drops every rasterised glyph and the atlas pages (a 3D text keeps the
  // page its mesh samples); text rasterises what it needs again. Runs on a
  // low-memory notice. Returns the page bytes let go.
  size_t ReleaseGlyphs();
  FontLineMetrics GetLineMetrics(int pixelSize, bool bold);
  float GetKerning(char32_t left, char32_t right, int pixelSize, bool bold);
  // The coverage bitmap (rows top to bottom) of one glyph, for tests and text meshes.
  std::vector<uint8_t> RasterizeCoverage(char32_t codepoint, int pixelSize, bool bold, int& width,
                                         int& height);

  const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }
  static constexpr int kPageSize = 1024;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::vector<std::shared_ptr<Texture2D>> pages_;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace orv
