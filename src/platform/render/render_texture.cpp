#include "platform/render/render_texture.h"

#include <cassert>

namespace orv {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height), depthBits_(depthBits) {
  assert(width > 0 && height > 0 && "RenderTexture needs a positive size");
  SetWrapMode(TextureWrapMode::Clamp);
}

}  // namespace orv
