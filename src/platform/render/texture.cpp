#include "platform/render/texture.h"

#include <atomic>

namespace orv {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(int w, int h) : width_(w), height_(h), id_(nextTextureId++) {}

}  // namespace orv
