#pragma once
// Sticker textures; sticker entry i shows texture i - 1 and entry 0 shows none.
#include <string>
#include <vector>

namespace orv {

struct StickerData {
  std::vector<std::string> stickers;
};

}  // namespace orv
