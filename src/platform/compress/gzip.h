#pragma once
// One gzip member (RFC 1952) in and out of memory.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv {

class Gzip {
 public:
  // Fails only when zlib cannot allocate its state.
  static std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> bytes,
                                                           std::string* error = nullptr);

  // Decodes exactly one gzip member. Refuses output larger than maxBytes (so a
  // small hostile input cannot make us allocate gigabytes), corrupt or
  // truncated data, and trailing bytes after the member.
  static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes,
                                                             std::size_t maxBytes,
                                                             std::string* error = nullptr);
};

}  // namespace orv
