#include "platform/compress/base64.h"

#include <openssl/evp.h>

#include <limits>

namespace orv {

namespace {

bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// EVP_*Block take int lengths; we work in slices that fit comfortably.
constexpr std::size_t kEncodeSlice = 3 * 1024 * 1024;  // multiple of 3
constexpr std::size_t kDecodeSlice = 4 * 1024 * 1024;  // multiple of 4

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t pos = 0; pos < bytes.size(); pos += kEncodeSlice) {
    const std::size_t n = std::min(kEncodeSlice, bytes.size() - pos);
    const std::size_t start = out.size();
    out.resize(start + (n + 2) / 3 * 4 + 1);  // EVP writes a trailing NUL
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start),
                                        bytes.data() + pos, static_cast<int>(n));
    out.resize(start + static_cast<std::size_t>(written));
  }
  return out;
}

std::string Base64::Encode(std::string_view bytes) {
  return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text, std::string* error) {
  if (text.size() % 4 != 0) {
    SetError(error,
             "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    return std::nullopt;
  }
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsAlphabet(text[i])) {
      SetError(error, "Base64 text has an invalid character at offset " + std::to_string(i));
      return std::nullopt;
    }
  }

  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t pos = 0; pos < text.size(); pos += kDecodeSlice) {
    const std::size_t n = std::min(kDecodeSlice, text.size() - pos);
    const std::size_t start = out.size();
    out.resize(start + n / 4 * 3);
    const int written = EVP_DecodeBlock(out.data() + start,
                                        reinterpret_cast<const unsigned char*>(text.data() + pos),
                                        static_cast<int>(n));
    if (written < 0) {
      SetError(error, "Base64 text could not be decoded");
      return std::nullopt;
    }
    out.resize(start + static_cast<std::size_t>(written));
  }
  // EVP_DecodeBlock counts the padded positions as zero bytes.
  out.resize(out.size() - padding);
  return out;
}

}  // namespace orv
