#pragma once
// PNG encoding and decoding of 8-bit RGBA images, independent of any GPU.
// Rows are top to bottom here, as in the file; Texture2D flips to its own
// bottom-up order.
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row at the top
};

class PngCodec {
 public:
  // Any PNG colour type or depth is expanded to 8-bit RGBA. False (with a log
  // line saying why) for bytes that are not a readable PNG.
  static bool Decode(const uint8_t* data, size_t size, PngImage& out);
  static bool Decode(const std::vector<uint8_t>& bytes, PngImage& out) {
    return Decode(bytes.data(), bytes.size(), out);
  }
  // Empty on failure.
  static std::vector<uint8_t> Encode(const PngImage& image);
  // Writes through a temporary file and a rename, so a crash never leaves half a PNG.
  static bool WriteFile(const std::string& path, const PngImage& image);
  static bool ReadFile(const std::string& path, PngImage& out);
};

}  // namespace orv
