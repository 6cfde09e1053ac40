#include "platform/render/png_codec.h"

#include <png.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv {

namespace {

struct ReadCursor {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* cur = static_cast<ReadCursor*>(png_get_io_ptr(png));
  if (cur->pos + count > cur->size) {
    png_error(png, "truncated PNG data");
  }
  std::memcpy(out, cur->data + cur->pos, count);
  cur->pos += count;
}

void WriteToVector(png_structp png, png_bytep in, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), in, in + count);
}

void FlushNothing(png_structp) {}

void OnPngError(png_structp png, png_const_charp message) {
  Debug::LogWarning(std::string("PNG: ") + message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool PngCodec::Decode(const uint8_t* data, size_t size, PngImage& out) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    Debug::LogWarning("PNG: data is not a PNG image");
    return false;
  }
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  ReadCursor cursor{data, size, 0};
  // Locals that live across setjmp must not be modified after it; the result
  // buffer is a separate object filled only after a successful header read.
  PngImage result;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &cursor, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info);
  png_uint_32 h = png_get_image_height(png, info);
  int colorType = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) {
    Debug::LogWarning("PNG: image size out of range");
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  result.width = static_cast<int>(w);
  result.height = static_cast<int>(h);
  result.rgba.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = result.rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out = std::move(result);
  return true;
}

std::vector<uint8_t> PngCodec::Encode(const PngImage& image, int level) {
  std::vector<uint8_t> bytes;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Debug::LogWarning("PNG: image to encode has no pixels or a wrong buffer size");
    return bytes;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return bytes;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return bytes;
  }
  std::vector<png_bytep> rows(image.height);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Screenshots are written often; level 6 halves the time of 9 for a few percent of size.
  png_set_compression_level(png, std::clamp(level, 1, 9));
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    rows[y] = const_cast<png_bytep>(image.rgba.data() + static_cast<size_t>(y) * image.width * 4);
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

bool PngCodec::WriteFile(const std::string& path, const PngImage& image) {
  std::vector<uint8_t> bytes = Encode(image);
  if (bytes.empty()) return false;
  std::string temp = path + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) {
      Debug::LogError("PNG: cannot open " + temp + " for writing");
      return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) {
      Debug::LogError("PNG: writing " + temp + " failed");
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Debug::LogError("PNG: cannot rename " + temp + " to " + path);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool PngCodec::ReadFile(const std::string& path, PngImage& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    Debug::LogWarning("PNG: cannot open " + path);
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return Decode(bytes, out);
}

// ---- background writes -------------------------------------------------------------

namespace {

class PngWriter {
 public:
  ~PngWriter() {
    Wait();
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void Add(std::string path, PngImage image, int level) {
    {
      std::lock_guard lock(mutex_);
      if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
      jobs_.push_back({std::move(path), std::move(image), level});
      ++pending_;
    }
    wake_.notify_one();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return pending_ == 0; });
  }

 private:
  struct Job {
    std::string path;
    PngImage image;
    int level;
  };

  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      std::vector<uint8_t> bytes = PngCodec::Encode(job.image, job.level);
      if (bytes.empty() || !Files::WriteAtomic(job.path, std::string(bytes.begin(), bytes.end())))
        Debug::LogError("PNG: " + job.path + " could not be written");
      {
        std::lock_guard lock(mutex_);
        --pending_;
      }
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> jobs_;
  int pending_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

PngWriter& Writer() {
  static PngWriter writer;
  return writer;
}

}  // namespace

void PngCodec::WriteFileInBackground(const std::string& path, PngImage image, int level) {
  Writer().Add(path, std::move(image), level);
}

void PngCodec::WaitForBackgroundWrites() { Writer().Wait(); }

}  // namespace orv
