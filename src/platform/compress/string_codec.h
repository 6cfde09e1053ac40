#pragma once
// Text packed for storage or transfer: a 4-byte little-endian count of the
// UTF-8 bytes, then one gzip member of those bytes, all as standard Base64.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Largest text DecompressString accepts; a packed text that claims more is refused.
inline constexpr std::size_t kMaxPackedTextBytes = 64 * 1024 * 1024;

std::string CompressString(std::string_view text);

// nullopt (with a log line saying why) for bad Base64, a damaged gzip member,
// a length that does not match, or a text over maxBytes.
std::optional<std::string> DecompressString(std::string_view packed,
                                            std::size_t maxBytes = kMaxPackedTextBytes);

}  // namespace orv
