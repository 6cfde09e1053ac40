#pragma once
// The decal description as it travels between players: the UTF-8 text with
// a 4-byte little-endian length in front of one gzip member, all in standard
// Base64. Text from other players is outside input, so unpacking is bounded.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class StringCompressor {
 public:
  // A decal description of the largest editor (3 areas of the layers the
  // remote reader takes) is a few kilobytes; anything declared or unpacked
  // past this is refused.
  static constexpr std::size_t kMaxTextBytes = 64 * 1024;

  static std::string CompressString(std::string_view text);
  // nullopt, with a log line saying why, for a text that is not ours: bad
  // Base64, a damaged or trailing gzip member, a length over kMaxTextBytes
  // or one that does not match what the member holds.
  static std::optional<std::string> DecompressString(std::string_view text);
};

}  // namespace orv
