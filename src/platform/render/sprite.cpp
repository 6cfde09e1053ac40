#include "platform/render/sprite.h"

#include <cassert>
#include <cmath>

namespace orv {

namespace {
// Signed distance from a pixel centre to a rounded box centred at (c, c).
float RoundedBoxDistance(float px, float py, float half, float radius) {
  float qx = std::fabs(px) - (half - radius);
  float qy = std::fabs(py) - (half - radius);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::shared_ptr<Texture2D> ShapeTexture(int size, float radius, int outline) {
  auto tex = Texture2D::Create(size, size);
  float half = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d = RoundedBoxDistance(x + 0.5f - half, y + 0.5f - half, half, radius);
      float a = Mathf::Clamp01(0.5f - d);
      if (outline > 0) a *= Mathf::Clamp01(d + outline + 0.5f);
      tex->SetPixel32(x, y, Color32{255, 255, 255, static_cast<uint8_t>(a * 255.0f + 0.5f)});
    }
  }
  tex->SetWrapMode(TextureWrapMode::Clamp);
  tex->Apply();
  return tex;
}
}  // namespace

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector4 border)
    : texture_(std::move(texture)), rect_(rect), border_(border) {
  assert(texture_ && "a sprite needs a texture");
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
  Rect r(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::CreateRoundedRect(int radius, int outline) {
  assert(radius >= 1 && "a rounded rectangle needs a radius of at least one pixel");
  // Two pixels of straight edge in the middle give the 9-slice centre to stretch.
  int size = 2 * radius + 4;
  auto tex = ShapeTexture(size, static_cast<float>(radius), outline);
  float b = static_cast<float>(radius + 1);
  return Create(tex, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), {b, b, b, b});
}

std::shared_ptr<Sprite> Sprite::CreateCircle(int diameter) {
  assert(diameter >= 2 && "a circle needs a diameter of at least two pixels");
  auto tex = ShapeTexture(diameter, diameter * 0.5f, 0);
  return FromTexture(tex);
}

Rect Sprite::uvRect() const {
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

}  // namespace orv
