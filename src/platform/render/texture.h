#pragma once
// The common part of textures a material can sample: size, sampling modes and
// the identity and version the renderer uses to keep its GPU copy current.
#include <cstdint>

namespace orv {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode m) {
    wrapMode_ = m;
    ++version_;
  }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m) {
    filterMode_ = m;
    ++version_;
  }

  // Unique for the life of the process; never reused.
  uint64_t id() const { return id_; }
  // Grows whenever the GPU copy must be refreshed.
  uint64_t version() const { return version_; }
  virtual bool isRenderTexture() const { return false; }

 protected:
  Texture(int w, int h);
  void Resized(int w, int h) {
    width_ = w;
    height_ = h;
    ++version_;
  }
  void Touch() { ++version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  FilterMode filterMode_ = FilterMode::Bilinear;
  uint64_t id_ = 0;
  uint64_t version_ = 1;
};

}  // namespace orv
