#include "online/string_compressor.h"

#include "platform/compress/string_codec.h"
#include "platform/core/debug.h"

namespace orv {

std::string StringCompressor::CompressString(std::string_view text) {
  return orv::CompressString(text);
}

std::optional<std::string> StringCompressor::DecompressString(std::string_view text) {
  // Base64 of the limit plus gzip's worst-case growth: a longer text cannot
  // be ours, so it is not even decoded.
  constexpr std::size_t kMaxPackedChars = (kMaxTextBytes + kMaxTextBytes / 100 + 64) * 4 / 3 + 4;
  if (text.size() > kMaxPackedChars) {
    Debug::LogError("DecompressString: packed text of " + std::to_string(text.size()) +
                    " characters is over the limit");
    return std::nullopt;
  }
  return orv::DecompressString(text, kMaxTextBytes);
}

}  // namespace orv
