#include "platform/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/core/application.h"
#include "platform/core/debug.h"

namespace orv {

namespace {
uint64_t GlyphKey(char32_t cp, int size, bool bold) {
  return (static_cast<uint64_t>(cp) << 24) | (static_cast<uint64_t>(size & 0x7FFFFF) << 1) |
         (bold ? 1u : 0u);
}
constexpr int kPadding = 1;  // transparent border so bilinear sampling does not bleed
}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face faces[2] = {nullptr, nullptr};  // regular, bold
  int currentSize[2] = {-1, -1};
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::unordered_map<uint64_t, FontLineMetrics> metrics;
  // Shelf packer state of the last page.
  int shelfX = 0, shelfY = 0, shelfHeight = 0;

  ~Impl() {
    for (FT_Face f : faces) {
      if (f) FT_Done_Face(f);
    }
    if (library) FT_Done_FreeType(library);
  }

  FT_Face Face(bool bold, int pixelSize) {
    int i = bold && faces[1] ? 1 : 0;
    if (currentSize[i] != pixelSize) {
      FT_Set_Pixel_Sizes(faces[i], 0, static_cast<FT_UInt>(pixelSize));
      currentSize[i] = pixelSize;
    }
    return faces[i];
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& regularPath, const std::string& boldPath) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) {
    Debug::LogError("Font: FreeType failed to start");
    return nullptr;
  }
  if (FT_New_Face(impl->library, regularPath.c_str(), 0, &impl->faces[0]) != 0) {
    Debug::LogError("Font: cannot load " + regularPath);
    return nullptr;
  }
  if (!boldPath.empty() && FT_New_Face(impl->library, boldPath.c_str(), 0, &impl->faces[1]) != 0) {
    Debug::LogWarning("Font: cannot load " + boldPath + "; bold text uses the regular face");
    impl->faces[1] = nullptr;
  }
  std::shared_ptr<Font> font(new Font(std::move(impl)));
  Resources::unloadHandlers().push_back([weak = std::weak_ptr<Font>(font)] {
    if (auto f = weak.lock()) f->ReleaseGlyphs();
  });
  return font;
}

size_t Font::ReleaseGlyphs() {
  const size_t bytes = pages_.size() * static_cast<size_t>(kPageSize) * kPageSize * 4;
  pages_.clear();
  impl_->glyphs.clear();
  impl_->shelfX = impl_->shelfY = impl_->shelfHeight = 0;
  return bytes;
}

std::shared_ptr<Font> Font::Default() {
  static std::mutex mutex;
  static std::weak_ptr<Font> cached;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto f = cached.lock()) return f;
  auto f = Load(kDefaultRegularPath, kDefaultBoldPath);
  cached = f;
  return f;
}

bool Font::HasGlyph(char32_t codepoint, bool bold) const {
  FT_Face face = bold && impl_->faces[1] ? impl_->faces[1] : impl_->faces[0];
  return FT_Get_Char_Index(face, codepoint) != 0;
}

FontLineMetrics Font::GetLineMetrics(int pixelSize, bool bold) {
  uint64_t key = GlyphKey(0, pixelSize, bold);
  auto it = impl_->metrics.find(key);
  if (it != impl_->metrics.end()) return it->second;
  FT_Face face = impl_->Face(bold, pixelSize);
  FontLineMetrics m;
  m.ascender = face->size->metrics.ascender / 64.0f;
  m.descender = -face->size->metrics.descender / 64.0f;
  m.lineHeight = face->size->metrics.height / 64.0f;
  impl_->metrics.emplace(key, m);
  return m;
}

float Font::GetKerning(char32_t left, char32_t right, int pixelSize, bool bold) {
  FT_Face face = impl_->Face(bold, pixelSize);
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector k;
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                     FT_KERNING_DEFAULT, &k) != 0) {
    return 0;
  }
  return k.x / 64.0f;
}

std::vector<uint8_t> Font::RasterizeCoverage(char32_t codepoint, int pixelSize, bool bold,
                                             int& width, int& height) {
  FT_Face face = impl_->Face(bold, pixelSize);
  width = height = 0;
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) return {};
  const FT_Bitmap& bm = face->glyph->bitmap;
  width = static_cast<int>(bm.width);
  height = static_cast<int>(bm.rows);
  std::vector<uint8_t> out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(out.data() + static_cast<size_t>(y) * width, bm.buffer + y * bm.pitch,
                static_cast<size_t>(width));
  }
  return out;
}

const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize, bool bold) {
  uint64_t key = GlyphKey(codepoint, pixelSize, bold);
  auto it = impl_->glyphs.find(key);
  if (it != impl_->glyphs.end()) return it->second;

  Glyph g;
  FT_Face face = impl_->Face(bold, pixelSize);
  g.present = FT_Get_Char_Index(face, codepoint) != 0;
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) {
    return impl_->glyphs.emplace(key, g).first->second;
  }
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = static_cast<float>(slot->bitmap_left);
  g.top = static_cast<float>(slot->bitmap_top);
  g.width = static_cast<float>(bm.width);
  g.height = static_cast<float>(bm.rows);
  g.advance = slot->advance.x / 64.0f;

  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w > 0 && h > 0 && w + 2 * kPadding <= kPageSize && h + 2 * kPadding <= kPageSize) {
    int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    if (pages_.empty()) {
      pages_.push_back(Texture2D::Create(kPageSize, kPageSize));
      impl_->shelfX = impl_->shelfY = impl_->shelfHeight = 0;
    }
    if (impl_->shelfX + pw > kPageSize) {  // next shelf
      impl_->shelfY += impl_->shelfHeight;
      impl_->shelfX = 0;
      impl_->shelfHeight = 0;
    }
    if (impl_->shelfY + ph > kPageSize) {  // page full
      pages_.push_back(Texture2D::Create(kPageSize, kPageSize));
      impl_->shelfX = impl_->shelfY = impl_->shelfHeight = 0;
    }
    Texture2D& page = *pages_.back();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint8_t a = bm.buffer[y * bm.pitch + x];
        // Bitmap rows run downwards, texture rows upwards.
        page.SetPixel32(impl_->shelfX + kPadding + x, impl_->shelfY + kPadding + (h - 1 - y),
                        Color32{255, 255, 255, a});
      }
    }
    page.Apply();
    g.page = static_cast<int>(pages_.size()) - 1;
    g.uv = Rect(static_cast<float>(impl_->shelfX + kPadding) / kPageSize,
                static_cast<float>(impl_->shelfY + kPadding) / kPageSize,
                static_cast<float>(w) / kPageSize, static_cast<float>(h) / kPageSize);
    impl_->shelfX += pw;
    impl_->shelfHeight = std::max(impl_->shelfHeight, ph);
  }
  return impl_->glyphs.emplace(key, g).first->second;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra && ok; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace orv
