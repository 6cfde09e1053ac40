#include "garage/first_car_picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/catalogue.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"

namespace orv {

namespace {

// Shapes are signed distances in picture units (negative inside); edges are
// blended over one pixel so the paintings stay smooth at any size.
float Box(float x, float y, float cx, float cy, float hx, float hy, float r) {
  float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}
// A convex quad given bottom-left, top-left, top-right, bottom-right.
float Quad(float x, float y, const float (&p)[8]) {
  float d = -1e9f;
  for (int i = 0; i < 4; ++i) {
    float ax = p[2 * i], ay = p[2 * i + 1];
    float bx = p[(2 * i + 2) % 8], by = p[(2 * i + 3) % 8];
    float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
    // Outward normal of a clockwise outline.
    d = std::max(d, ((x - ax) * -ey + (y - ay) * ex) / len);
  }
  return d;
}
float Cover(float d, float px) { return Mathf::Clamp01(0.5f - d / px); }

Color Over(Color base, Color top, float cover) { return Color::Lerp(base, top, cover * top.a); }

int Clamp(int v, int n) { return std::clamp(v, 0, n - 1); }

Color BodyColor(const FirstCarData& a) {
  const auto& colors = Catalogue::Get().carColors.colors;
  if (colors.empty()) return {0.8f, 0.8f, 0.82f, 1};
  Color c = colors[static_cast<size_t>(Clamp(a.colorIndex, static_cast<int>(colors.size())))];
  c.a = 1;
  return c;
}

// Everything is laid out on a 160 x 90 board and scaled to the picture.
Color Paint(const FirstCarData& a, float x, float y, float px) {
  // Street backdrop: evening sky, a row of buildings, the pavement.
  Color sky = Color::Lerp({0.98f, 0.78f, 0.55f, 1}, {0.36f, 0.55f, 0.82f, 1}, (y - 30) / 60);
  Color c = sky;
  const float houses[][3] = {{12, 24, 50}, {40, 18, 62},  {66, 22, 46},
                             {96, 16, 58}, {124, 20, 66}, {150, 14, 52}};
  for (const auto& h : houses) {
    float d = Box(x, y, h[0], 20 + (h[2] - 20) / 2, h[1] / 2, (h[2] - 20) / 2, 0.5f);
    c = Over(c, {0.42f, 0.46f, 0.56f, 1}, Cover(d, px));
    // Lit windows.
    for (float wy = 30; wy < h[2] - 4; wy += 8)
      for (float wx = h[0] - h[1] / 2 + 4; wx < h[0] + h[1] / 2 - 3; wx += 6)
        c = Over(c, {1.0f, 0.86f, 0.55f, 0.8f}, Cover(Box(x, y, wx, wy, 1.2f, 1.8f, 0.3f), px));
  }
  c = Over(c, {0.55f, 0.56f, 0.58f, 1}, Cover(y - 22, px));  // pavement
  c = Over(c, {0.30f, 0.31f, 0.34f, 1}, Cover(y - 15, px));  // road
  c = Over(c, {0.92f, 0.92f, 0.86f, 1}, Cover(Box(x, y, 80, 6, 60, 0.6f, 0.3f), px));

  // The car, facing right.
  Color body = BodyColor(a);
  float shadow = Circle(x / 1.0f, (y - 16) * 6, 80, 0, 58);
  c = Over(c, {0, 0, 0, 0.35f}, Cover(shadow / 6, px));
  float lower = Box(x, y, 80, 30, 56, 9, 5);
  const float cabin[8] = {47, 38, 60, 54, 100, 54, 116, 38};
  float shell = std::min(lower, Quad(x, y, cabin) - 1.5f);
  Color shaded = Color::Lerp(body * 0.72f, body, (y - 20) / 30);
  shaded.a = 1;
  c = Over(c, shaded, Cover(shell, px));
  // Glass with a pillar between the doors.
  const float glass[8] = {52, 39, 62, 51, 98, 51, 111, 39};
  float g = std::max(Quad(x, y, glass), -Box(x, y, 81, 45, 1.6f, 8, 0));
  c = Over(c, {0.16f, 0.22f, 0.30f, 1}, Cover(g, px));
  c = Over(c, {1, 1, 1, 0.18f}, Cover(std::max(g, (x - 70) - (y - 39)), px));
  // Sticker: a stripe along the side.
  if (a.stickerIndex > 0)
    c = Over(c, {0.96f, 0.96f, 0.96f, 0.9f},
             Cover(std::max(Box(x, y, 82, 30, 50, 1.6f, 0.8f), lower), px));
  // Door line, handles, lights, bumpers.
  c = Over(c, body * 0.55f, Cover(std::max(std::abs(x - 81) - 0.35f, lower + 1), px));
  c = Over(c, {0.15f, 0.15f, 0.16f, 1}, Cover(Box(x, y, 80, 22.5f, 57, 1.6f, 1.2f), px));
  c = Over(c, {1.0f, 0.95f, 0.75f, 1}, Cover(Box(x, y, 134.5f, 33, 1.6f, 2.2f, 0.8f), px));
  c = Over(c, {0.85f, 0.12f, 0.10f, 1}, Cover(Box(x, y, 25, 33, 1.4f, 2.4f, 0.8f), px));
  if (a.spoilerIndex > 0) {
    c = Over(c, body * 0.8f, Cover(Box(x, y, 30, 41.5f, 8, 1.2f, 0.8f), px));
    c = Over(c, {0.15f, 0.15f, 0.16f, 1}, Cover(Box(x, y, 31, 39.5f, 1.2f, 1.5f, 0.3f), px));
  }
  // Wheels: tyre, rim face, spokes by rim style.
  int spokes = 3 + (a.rimIndex % 4);
  for (float wx : {48.0f, 112.0f}) {
    float wy = 21;
    c = Over(c, {0.08f, 0.08f, 0.09f, 1}, Cover(Circle(x, y, wx, wy, 9.5f), px));
    Color rim = a.rimIndex == 0 ? Color{0.55f, 0.56f, 0.58f, 1} : Color{0.82f, 0.84f, 0.88f, 1};
    c = Over(c, rim * 0.6f, Cover(Circle(x, y, wx, wy, 6.4f), px));
    float ang = std::atan2(y - wy, x - wx), r = std::hypot(x - wx, y - wy);
    float sector = 6.2831853f / static_cast<float>(spokes);
    float off = std::remainder(ang, sector) * r;
    float spoke = std::max(std::abs(off) - (a.rimIndex == 0 ? 2.4f : 1.1f), r - 6.2f);
    c = Over(c, rim, Cover(spoke, px));
    c = Over(c, rim * 0.9f, Cover(Circle(x, y, wx, wy, 1.6f), px));
  }
  c.a = 1;
  return c;
}

std::shared_ptr<Sprite> PaintSprite(const FirstCarData& a, int w, int h) {
  auto tex = Texture2D::Create(w, h);
  std::vector<Color> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  float scale = 160.0f / static_cast<float>(w);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      float x = (static_cast<float>(i) + 0.5f) * scale;
      float y = (static_cast<float>(j) + 0.5f) * scale;
      pixels[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)] =
          Paint(a, x, y, scale);
    }
  tex->SetPixels(pixels);
  tex->Apply();
  return Sprite::FromTexture(tex);
}

}  // namespace

std::shared_ptr<Sprite> FirstCarPicture::Get(const FirstCarData& advert, bool big) {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  const std::string& name = big ? advert.carSpriteBig : advert.carSpriteSmall;
  auto it = cache.find(name);
  if (it != cache.end() && !name.empty()) return it->second;
  auto sprite = big ? PaintSprite(advert, 480, 270) : PaintSprite(advert, 192, 108);
  if (!name.empty()) cache[name] = sprite;
  return sprite;
}

}  // namespace orv
