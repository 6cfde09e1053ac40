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
  // Empty on failure. `level` is zlib's, 1 (fastest) to 9 (smallest).
  static std::vector<uint8_t> Encode(const PngImage& image, int level = 6);
  // Writes through a temporary file and a rename, so a crash never leaves half a PNG.
  static bool WriteFile(const std::string& path, const PngImage& image);
  static bool ReadFile(const std::string& path, PngImage& out);

  // Encodes and writes on a worker thread, in the order asked, through a
  // temporary file that is flushed to disk and renamed; failures are logged.
  // The caller's frame does not wait for the encoder or the disk.
  static void WriteFileInBackground(const std::string& path, PngImage image, int level = 6);
  // Returns once every background write asked for so far is on disk (before
  // reading one of those files back, and at exit).
  static void WaitForBackgroundWrites();
};

}  // namespace orv
