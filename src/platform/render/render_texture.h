#pragma once
// A GPU colour + depth target a camera can draw into. Materials sample its
// colour like any texture; Renderer::ReadPixels copies it back to a Texture2D.
#include <memory>

#include "platform/render/texture.h"

namespace orv {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
  }
  int depth() const { return depthBits_; }
  // Changes the size; the GPU target is recreated (content lost).
  void Resize(int width, int height) { Resized(width, height); }
  bool isRenderTexture() const override { return true; }

 private:
  int depthBits_;
};

}  // namespace orv
