#include "canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/png_codec.h"

namespace decalgen {

namespace {

Color Over(Color dst, Color src) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) return {src.r, src.g, src.b, 0};
  auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Color(1, 1, 1, 0)) {}

void Canvas::FillShaded(const std::function<float(Vector2)>& dist,
                        const std::function<Color(Vector2)>& shade) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      Vector2 p{x + 0.5f, y + 0.5f};
      const float cover = std::clamp(0.5f - dist(p), 0.0f, 1.0f);
      if (cover <= 0) continue;
      Color c = shade(p);
      c.a *= cover;
      at(x, y) = Over(at(x, y), c);
    }
}

void Canvas::Fill(const std::function<float(Vector2)>& dist, Color colour) {
  FillShaded(dist, [colour](Vector2) { return colour; });
}

void Canvas::FillMask(const std::vector<float>& mask, Color colour) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float m = mask[static_cast<size_t>(y * w_ + x)];
      if (m <= 0) continue;
      Color c = colour;
      c.a *= m;
      at(x, y) = Over(at(x, y), c);
    }
}

void Canvas::BleedEdges() {
  // A few passes of spreading colour into transparent neighbours.
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<Color> next = px_;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        if (at(x, y).a > 0.01f) continue;
        float r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
            const Color& c = at(nx, ny);
            if (c.a <= 0.01f) continue;
            r += c.r;
            g += c.g;
            b += c.b;
            n += 1;
          }
        if (n > 0) next[static_cast<size_t>(y * w_ + x)] = {r / n, g / n, b / n, 0.0f};
      }
    px_ = std::move(next);
  }
}

std::vector<uint8_t> Canvas::Rgba() const {
  std::vector<uint8_t> out(px_.size() * 4);
  for (size_t i = 0; i < px_.size(); ++i) {
    const Color& c = px_[i];
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    out[i * 4] = b(c.r);
    out[i * 4 + 1] = b(c.g);
    out[i * 4 + 2] = b(c.b);
    out[i * 4 + 3] = b(c.a);
  }
  return out;
}

Canvas Canvas::Thumbnail(int size) const {
  Canvas t(size, size);
  const float scale = std::max(w_, h_) / static_cast<float>(size);
  const float ox = (size - w_ / scale) * 0.5f, oy = (size - h_ / scale) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Box filter over the source pixels this one covers (premultiplied).
      float x0 = (x - ox) * scale, y0 = (y - oy) * scale;
      float r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int sy = static_cast<int>(y0); sy < static_cast<int>(y0 + scale); ++sy)
        for (int sx = static_cast<int>(x0); sx < static_cast<int>(x0 + scale); ++sx) {
          n += 1;
          if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
          const Color& c = at(sx, sy);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      if (n > 0 && a > 0) t.at(x, y) = {r / a, g / a, b / a, a / n};
    }
  t.BleedEdges();
  return t;
}

bool Canvas::WritePng(const std::string& path) const {
  orv::PngImage img{w_, h_, Rgba()};
  if (!orv::PngCodec::WriteFile(path, img)) {
    std::fprintf(stderr, "decalgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

float Circle(Vector2 p, Vector2 c, float r) { return Len({p.x - c.x, p.y - c.y}) - r; }

float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
  float dx = std::fabs(p.x - c.x) - half.x + radius, dy = std::fabs(p.y - c.y) - half.y + radius;
  float outside = Len({std::max(dx, 0.0f), std::max(dy, 0.0f)});
  return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
  Vector2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
  float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - halfWidth;
}

float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vector2 e{v[j].x - v[i].x, v[j].y - v[i].y}, w{p.x - v[i].x, p.y - v[i].y};
    float h = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
    d = std::min(d, Len({w.x - e.x * h, w.y - e.y * h}));
    if (((v[i].y > p.y) != (v[j].y > p.y)) &&
        (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
      inside = !inside;
  }
  return inside ? -d : d;
}

float Star(Vector2 p, Vector2 c, float outer, float inner, int points, float turn) {
  std::vector<Vector2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = turn - 1.5707963f + i * 3.14159265f / points;
    float r = i % 2 ? inner : outer;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Polygon(p, pts);
}

float Ring(Vector2 p, Vector2 c, float r, float halfWidth) {
  return std::fabs(Circle(p, c, r)) - halfWidth;
}

std::vector<float> TextMask(int w, int h, const std::string& text, float x0, float y0, float x1,
                            float y1, bool condensed) {
  std::vector<float> mask(static_cast<size_t>(w * h), 0.0f);
  static FT_Library lib = nullptr;
  if (!lib && FT_Init_FreeType(&lib)) return mask;
  const char* path = condensed ? "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
                               : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  FT_Face face;
  if (FT_New_Face(lib, path, 0, &face)) {
    std::fprintf(stderr, "decalgen: no font at %s\n", path);
    return mask;
  }
  // Lay the text out at a trial size, then scale to the box.
  auto layout = [&](int px, std::vector<std::pair<FT_Bitmap, Vector2>>* out, float* width,
                    float* top, float* bottom) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    float pen = 0;
    *top = 1e9f;
    *bottom = -1e9f;
    for (unsigned char ch : text) {
      if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
      FT_GlyphSlot g = face->glyph;
      *top = std::min(*top, -static_cast<float>(g->bitmap_top));
      *bottom = std::max(*bottom, static_cast<float>(g->bitmap.rows) - g->bitmap_top);
      if (out) {
        FT_Bitmap copy;
        FT_Bitmap_Init(&copy);
        FT_Bitmap_Copy(lib, &g->bitmap, &copy);
        out->push_back({copy, {pen + g->bitmap_left, -static_cast<float>(g->bitmap_top)}});
      }
      pen += static_cast<float>(g->advance.x) / 64.0f;
    }
    *width = pen;
  };
  float tw, tt, tb;
  layout(100, nullptr, &tw, &tt, &tb);
  const float boxW = x1 - x0, boxH = y1 - y0;
  const float s = std::min(boxW / std::max(tw, 1.0f), boxH / std::max(tb - tt, 1.0f));
  const int px = std::max(4, static_cast<int>(100 * s));
  std::vector<std::pair<FT_Bitmap, Vector2>> glyphs;
  layout(px, &glyphs, &tw, &tt, &tb);
  const float ox = x0 + (boxW - tw) * 0.5f, oy = y0 + (boxH - (tb - tt)) * 0.5f - tt;
  for (auto& [bm, at] : glyphs) {
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        int x = static_cast<int>(ox + at.x) + static_cast<int>(c);
        int y = static_cast<int>(oy + at.y) + static_cast<int>(r);
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        float v = bm.buffer[r * static_cast<unsigned>(bm.pitch) + c] / 255.0f;
        float& m = mask[static_cast<size_t>(y * w + x)];
        m = std::max(m, v);
      }
    FT_Bitmap_Done(lib, &bm);
  }
  FT_Done_Face(face);
  return mask;
}

std::vector<float> Dilate(const std::vector<float>& mask, int w, int h, int radius) {
  std::vector<float> out(mask.size(), 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float best = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          float fall = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
          best = std::max(best, mask[static_cast<size_t>(ny * w + nx)] * fall);
        }
      out[static_cast<size_t>(y * w + x)] = best;
    }
  return out;
}

}  // namespace decalgen
