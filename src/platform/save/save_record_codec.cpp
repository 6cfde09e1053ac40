#include "platform/save/save_record_codec.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/compress/base64.h"
#include "platform/save/rijndael.h"
#include "platform/save/rijndael_cbc.h"

namespace orv {

namespace {

constexpr std::size_t kBlockBytes = 32;

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// Wipes the derived key when it goes out of scope, whichever way we leave.
struct Key {
  std::array<std::uint8_t, SaveRecordCodec::kKeyBytes> bytes{};
  ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

bool DeriveKey(std::string_view password, std::span<const std::uint8_t> salt, Key& key) {
  return PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                static_cast<int>(salt.size()), SaveRecordCodec::kKeyIterations,
                                static_cast<int>(key.bytes.size()), key.bytes.data()) == 1;
}

std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::string> SaveRecordCodec::Encode(std::string_view json, std::string_view password,
                                                   std::string* error) {
  std::array<std::uint8_t, kSaltBytes + kIvBytes> header{};
  if (RAND_bytes(header.data(), static_cast<int>(header.size())) != 1) {
    SetError(error, "the system random source failed");
    return std::nullopt;
  }
  const std::span<const std::uint8_t> salt(header.data(), kSaltBytes);
  const std::span<const std::uint8_t> iv(header.data() + kSaltBytes, kIvBytes);
  Key key;
  if (!DeriveKey(password, salt, key)) {
    SetError(error, "key derivation failed");
    return std::nullopt;
  }
  const auto cipher = Rijndael::Create(key.bytes, kBlockBytes);
  const auto encrypted = RijndaelCbc::Encrypt(
      *cipher, iv, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));

  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.insert(out.end(), encrypted.begin(), encrypted.end());
  return Base64::Encode(out);
}

std::optional<std::string> SaveRecordCodec::Decode(std::string_view stored,
                                                   std::string_view password, std::string* error) {
  std::string why;
  const auto bytes = Base64::Decode(Trim(stored), &why);
  if (!bytes) {
    SetError(error, "not Base64: " + why);
    return std::nullopt;
  }
  if (bytes->size() < kSaltBytes + kIvBytes + kBlockBytes) {
    SetError(error, "too short for salt, vector and one block (" + std::to_string(bytes->size()) +
                        " bytes)");
    return std::nullopt;
  }
  const std::span<const std::uint8_t> all(*bytes);
  Key key;
  if (!DeriveKey(password, all.first(kSaltBytes), key)) {
    SetError(error, "key derivation failed");
    return std::nullopt;
  }
  const auto cipher = Rijndael::Create(key.bytes, kBlockBytes);
  auto plain = RijndaelCbc::Decrypt(*cipher, all.subspan(kSaltBytes, kIvBytes),
                                    all.subspan(kSaltBytes + kIvBytes), &why);
  if (!plain) {
    SetError(error, why);
    return std::nullopt;
  }
  std::string text(plain->begin(), plain->end());
  OPENSSL_cleanse(plain->data(), plain->size());
  if (!IsValidUtf8(text)) {
    SetError(error, "decrypted text is not UTF-8 (wrong password or damaged data)");
    return std::nullopt;
  }
  if (!IsJson(text)) {
    SetError(error, "decrypted text is not JSON");
    return std::nullopt;
  }
  return text;
}

bool SaveRecordCodec::IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10ffff ||
        (cp >= 0xd800 && cp <= 0xdfff)) {
      return false;
    }
    i += len;
  }
  return true;
}

bool SaveRecordCodec::IsJson(std::string_view text) { return nlohmann::json::accept(text); }

}  // namespace orv
