#include "platform/compress/string_codec.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/compress/base64.h"
#include "platform/compress/gzip.h"
#include "platform/core/debug.h"

namespace orv {

namespace {
constexpr std::size_t kLengthBytes = 4;
}

std::string CompressString(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    Debug::LogError("CompressString: text of " + std::to_string(text.size()) +
                    " bytes does not fit the 32-bit length");
    return {};
  }
  std::string error;
  auto packed = Gzip::Compress(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &error);
  if (!packed) {
    Debug::LogError("CompressString: " + error);
    return {};
  }
  const auto n = static_cast<std::uint32_t>(text.size());
  std::vector<std::uint8_t> out;
  out.reserve(kLengthBytes + packed->size());
  for (std::size_t i = 0; i < kLengthBytes; ++i)
    out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  out.insert(out.end(), packed->begin(), packed->end());
  return Base64::Encode(out);
}

std::optional<std::string> DecompressString(std::string_view packed, std::size_t maxBytes) {
  std::string error;
  auto bytes = Base64::Decode(packed, &error);
  if (!bytes) {
    Debug::LogError("DecompressString: " + error);
    return std::nullopt;
  }
  if (bytes->size() < kLengthBytes) {
    Debug::LogError("DecompressString: packed text too short for its length field");
    return std::nullopt;
  }
  std::uint32_t declared = 0;
  for (std::size_t i = 0; i < kLengthBytes; ++i) declared |= std::uint32_t{(*bytes)[i]} << (8 * i);
  if (declared > maxBytes) {
    Debug::LogError("DecompressString: declared length " + std::to_string(declared) +
                    " is over the limit of " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  // The declared length bounds inflation, so a forged member cannot expand further.
  auto text = Gzip::Decompress(std::span(*bytes).subspan(kLengthBytes), declared, &error);
  if (!text) {
    Debug::LogError("DecompressString: " + error);
    return std::nullopt;
  }
  if (text->size() != declared) {
    Debug::LogError("DecompressString: " + std::to_string(text->size()) +
                    " bytes unpacked where the length field says " + std::to_string(declared));
    return std::nullopt;
  }
  return std::string(text->begin(), text->end());
}

}  // namespace orv
