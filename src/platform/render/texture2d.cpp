#include "platform/render/texture2d.h"

#include <cassert>
#include <cstring>

#include "platform/core/debug.h"
#include "platform/render/png_codec.h"

namespace orv {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// PNG rows run top to bottom, ours bottom to top.
void FlipRows(const uint8_t* src, uint8_t* dst, int w, int h) {
  size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::memcpy(dst + static_cast<size_t>(h - 1 - y) * stride,
                src + static_cast<size_t>(y) * stride, stride);
  }
}
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Texture2D::Texture2D(int width, int height) : Texture(width, height) {
  assert(width > 0 && height > 0 && "Texture2D needs a positive size");
  pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

std::shared_ptr<Texture2D> Texture2D::FromPNG(const std::vector<uint8_t>& png) {
  auto tex = std::make_shared<Texture2D>(1, 1);
  if (!tex->LoadImage(png)) return nullptr;
  return tex;
}

size_t Texture2D::Index(int x, int y) const {
  x = Mathf::Clamp(x, 0, width() - 1);
  y = Mathf::Clamp(y, 0, height() - 1);
  return (static_cast<size_t>(y) * width() + x) * 4;
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

Color32 Texture2D::GetPixel32(int x, int y) const {
  const uint8_t* p = pixels_.data() + Index(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  uint8_t* p = pixels_.data() + Index(x, y);
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out(static_cast<size_t>(width()) * height());
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = Color::FromBytes(pixels_[i * 4], pixels_[i * 4 + 1], pixels_[i * 4 + 2],
                              pixels_[i * 4 + 3]);
  }
  return out;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != static_cast<size_t>(width()) * height()) {
    Debug::LogError("Texture2D::SetPixels: " + std::to_string(pixels.size()) +
                    " colours for a texture of " + std::to_string(width() * height()) + " pixels");
    return;
  }
  for (size_t i = 0; i < pixels.size(); ++i) {
    Color32 c = Color32::From(pixels[i]);
    pixels_[i * 4] = c.r;
    pixels_[i * 4 + 1] = c.g;
    pixels_[i * 4 + 2] = c.b;
    pixels_[i * 4 + 3] = c.a;
  }
}

void Texture2D::SetRawData(std::vector<uint8_t> rgba) {
  if (rgba.size() != pixels_.size()) {
    Debug::LogError("Texture2D::SetRawData: buffer size does not match the texture");
    return;
  }
  pixels_ = std::move(rgba);
}

void Texture2D::Fill(Color c) {
  Color32 v = Color32::From(c);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = v.r;
    pixels_[i + 1] = v.g;
    pixels_[i + 2] = v.b;
    pixels_[i + 3] = v.a;
  }
}

void Texture2D::Reinitialize(int width, int height) {
  assert(width > 0 && height > 0 && "Texture2D needs a positive size");
  pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
  Resized(width, height);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& png) {
  PngImage img;
  if (!PngCodec::Decode(png, img)) return false;
  pixels_.resize(img.rgba.size());
  FlipRows(img.rgba.data(), pixels_.data(), img.width, img.height);
  Resized(img.width, img.height);
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  PngImage img;
  img.width = width();
  img.height = height();
  img.rgba.resize(pixels_.size());
  FlipRows(pixels_.data(), img.rgba.data(), width(), height());
  return PngCodec::Encode(img);
}

}  // namespace orv
