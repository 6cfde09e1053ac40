#pragma once
// A region of a texture drawn by UI images, with the 9-slice border that
// stays unscaled when the image is stretched.
#include <memory>

#include "platform/core/math.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"
#include "platform/render/texture2d.h"

namespace orv {

class Sprite {
 public:
  // rect: pixels inside the texture; border: left, bottom, right, top in pixels.
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector4 border = {});
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector4 border = {}) {
    return std::make_shared<Sprite>(std::move(texture), rect, border);
  }
  // The whole texture, no border.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);

  // A white rounded rectangle for sliced panels and buttons: corners of
  // `radius` pixels, anti-aliased; outline > 0 leaves only a ring that wide.
  static std::shared_ptr<Sprite> CreateRoundedRect(int radius, int outline = 0);
  // A white anti-aliased disc (knobs, dots, round buttons).
  static std::shared_ptr<Sprite> CreateCircle(int diameter);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector4& border() const { return border_; }
  // The sprite's rectangle in texture coordinates.
  Rect uvRect() const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector4 border_;
};

}  // namespace orv
