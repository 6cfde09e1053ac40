#include "content/sticker_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace orv {

namespace {

constexpr int kW = 512, kH = 128;

// Fills every pixel whose centre (u, v in 0..1, v up) the shader colours.
std::shared_ptr<Texture2D> Paint(const std::function<Color(float u, float v)>& shade) {
  auto tex = Texture2D::Create(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      tex->SetPixel(
          x, y, shade((static_cast<float>(x) + 0.5f) / kW, (static_cast<float>(y) + 0.5f) / kH));
  tex->Apply();
  return tex;
}

// Smooth 0..1 coverage of a signed distance (negative inside), in pixels of v.
float Cover(float d) { return std::clamp(0.5f - d * kH, 0.0f, 1.0f); }

Color Over(Color dst, Color src) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) return Color::clear();
  auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// A seven-segment digit in the box (x0, y0)-(x1, y1), v up.
float Digit(int digit, float u, float v, float x0, float y0, float x1, float y1) {
  static const int kSegs[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const float t = (x1 - x0) * 0.2f, my = (y0 + y1) * 0.5f;
  auto rect = [&](float ax, float ay, float bx, float by) {
    return u >= ax && u <= bx && v >= ay && v <= by ? 1.0f : 0.0f;
  };
  const float tv = t * kW / kH;  // the same thickness vertically
  float c = 0;
  const int s = kSegs[digit];
  if (s & 0x01) c = std::max(c, rect(x0, y1 - tv, x1, y1));                     // top
  if (s & 0x02) c = std::max(c, rect(x1 - t, my, x1, y1));                      // upper right
  if (s & 0x04) c = std::max(c, rect(x1 - t, y0, x1, my));                      // lower right
  if (s & 0x08) c = std::max(c, rect(x0, y0, x1, y0 + tv));                     // bottom
  if (s & 0x10) c = std::max(c, rect(x0, y0, x0 + t, my));                      // lower left
  if (s & 0x20) c = std::max(c, rect(x0, my, x0 + t, y1));                      // upper left
  if (s & 0x40) c = std::max(c, rect(x0, my - tv * 0.5f, x1, my + tv * 0.5f));  // middle
  return c;
}

}  // namespace

std::shared_ptr<Texture2D> PaintSticker(const std::string& name) {
  if (name == "sticker_stripes") {
    return Paint([](float u, float v) {
      const Color white(0.97f, 0.97f, 0.95f), red(0.85f, 0.1f, 0.12f);
      Color c = Color::clear();
      c = Over(c, WithAlpha(white, Cover(std::fabs(v - 0.62f) - 0.11f)));
      c = Over(c, WithAlpha(red, Cover(std::fabs(v - 0.36f) - 0.06f)));
      // Stripes thin out towards both ends.
      const float ends = std::clamp(std::min(u, 1 - u) * 14.0f, 0.0f, 1.0f);
      return WithAlpha(c, ends);
    });
  }
  if (name == "sticker_flames") {
    return Paint([](float u, float v) {
      // Licks from both ends towards the middle, so each side of the car shows one set.
      const float d = std::min(u, 1 - u) * 2;  // 0 at the ends, 1 in the middle
      const float wave = 0.5f + 0.28f * std::sin(v * 19.0f + 1.3f) * (1 - v * 0.3f);
      const float reach = wave * 0.95f;
      if (d > reach) return Color::clear();
      const float t = d / reach;
      const Color yellow(1.0f, 0.86f, 0.2f), orange(0.98f, 0.45f, 0.08f), red(0.8f, 0.08f, 0.05f);
      Color c =
          t < 0.5f ? Color::Lerp(yellow, orange, t * 2) : Color::Lerp(orange, red, (t - 0.5f) * 2);
      const float edge = std::clamp((reach - d) * 60.0f, 0.0f, 1.0f);
      const float body = std::clamp((0.9f - std::fabs(v - 0.5f) * 1.7f) * 3.0f, 0.0f, 1.0f);
      return WithAlpha(c, edge * body);
    });
  }
  if (name == "sticker_checker") {
    return Paint([](float u, float v) {
      if (v > 0.42f || v < 0.08f) return Color::clear();
      const int cx = static_cast<int>(u * 48), cy = static_cast<int>((v - 0.08f) / 0.34f * 4);
      const bool dark = (cx + cy) % 2 == 0;
      const float fade = std::clamp(std::min(u, 1 - u) * 10.0f, 0.0f, 1.0f);
      return WithAlpha(dark ? Color(0.05f, 0.05f, 0.06f) : Color(0.96f, 0.96f, 0.94f), fade);
    });
  }
  if (name == "sticker_racing_number") {
    return Paint([](float u, float v) {
      const float du = (u - 0.5f) * kW / kH, dv = v - 0.5f;
      const float r = std::sqrt(du * du + dv * dv);
      Color c = Color::clear();
      c = Over(c, WithAlpha(Color(0.96f, 0.96f, 0.94f), Cover(r - 0.42f)));
      c = Over(c, WithAlpha(Color(0.1f, 0.1f, 0.12f), Cover(std::fabs(r - 0.42f) - 0.02f)));
      const float digits = std::max(Digit(2, u, v, 0.425f, 0.28f, 0.49f, 0.72f),
                                    Digit(7, u, v, 0.51f, 0.28f, 0.575f, 0.72f));
      c = Over(c, WithAlpha(Color(0.1f, 0.1f, 0.12f), digits));
      // A thin band runs out to both sides.
      const float band = Cover(std::fabs(v - 0.5f) - 0.025f) * (r > 0.44f ? 1.0f : 0.0f);
      return Over(c, WithAlpha(Color(0.1f, 0.1f, 0.12f), band));
    });
  }
  if (name == "sticker_tribal") {
    return Paint([](float u, float v) {
      // Sharp hooked spikes mirrored about the middle.
      const float x = std::fabs(u - 0.5f) * 2;  // 0 middle, 1 ends
      const float spine = 0.5f + 0.12f * std::sin(x * 9.0f);
      const float width = 0.14f * (1 - x) + 0.01f;
      float d = std::fabs(v - spine) - width;
      const float hook = std::fmod(x * 5.0f, 1.0f);
      const float spike =
          std::fabs(v - (spine + 0.3f * (1 - hook) - 0.05f)) - 0.05f * hook * (1 - x);
      d = std::min(d, spike);
      return WithAlpha(Color(0.06f, 0.06f, 0.07f), Cover(d) * (x < 0.97f ? 1.0f : 0.0f));
    });
  }
  if (name == "sticker_sunset") {
    return Paint([](float u, float v) {
      // Three bands from yellow to purple that taper to points at the ends.
      const Color bands[3] = {{1.0f, 0.78f, 0.2f}, {0.96f, 0.35f, 0.22f}, {0.6f, 0.16f, 0.5f}};
      const float taper = std::clamp(std::min(u, 1 - u) * 3.0f, 0.0f, 1.0f);
      for (int i = 0; i < 3; ++i) {
        const float centre = 0.66f - 0.16f * static_cast<float>(i);
        const float half = 0.055f * taper;
        const float cover = Cover(std::fabs(v - centre) - half);
        if (cover > 0) return WithAlpha(bands[i], cover);
      }
      return Color::clear();
    });
  }
  return nullptr;
}

}  // namespace orv
