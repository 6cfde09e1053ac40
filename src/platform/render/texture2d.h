#pragma once
// An RGBA8 image in main memory that materials and UI images sample.
// Pixel (0, 0) is the lower-left corner, rows run bottom to top, as the GPU
// stores them. Pixel writes reach the GPU after Apply().
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace orv {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c);
  Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height);
  static std::shared_ptr<Texture2D> Create(int width, int height) {
    return std::make_shared<Texture2D>(width, height);
  }
  // A texture decoded from PNG bytes; null (with a log line) for bad data.
  static std::shared_ptr<Texture2D> FromPNG(const std::vector<uint8_t>& png);

  // Coordinates outside the image are clamped.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void SetPixel32(int x, int y, Color32 c);
  std::vector<Color> GetPixels() const;
  // `pixels` has width * height entries, bottom row first.
  void SetPixels(const std::vector<Color>& pixels);
  // Raw RGBA8 bytes, bottom row first.
  const std::vector<uint8_t>& rawData() const { return pixels_; }
  void SetRawData(std::vector<uint8_t> rgba);
  void Fill(Color c);
  // Changes the size; the content becomes transparent black.
  void Reinitialize(int width, int height);
  // Marks the pixels for upload before the next draw that samples them.
  void Apply() { Touch(); }

  // Replaces size and pixels from PNG bytes; false and unchanged for bad data.
  bool LoadImage(const std::vector<uint8_t>& png);
  std::vector<uint8_t> EncodeToPNG() const;

 private:
  size_t Index(int x, int y) const;
  std::vector<uint8_t> pixels_;
};

}  // namespace orv
