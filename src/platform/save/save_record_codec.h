#pragma once
// The stored form of an encoded save record: standard Base64 of a 32-byte
// salt, a 32-byte initialisation vector and the ciphertext. The key is
// PBKDF2-HMAC-SHA1(password, salt, 10 iterations, 32 bytes); the cipher is
// Rijndael with 32-byte blocks and key in CBC mode with PKCS7 padding.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class SaveRecordCodec {
 public:
  static constexpr std::size_t kSaltBytes = 32;
  static constexpr std::size_t kIvBytes = 32;
  static constexpr std::size_t kKeyBytes = 32;
  static constexpr int kKeyIterations = 10;

  // Fresh random salt and iv on every call. nullopt only when the system's
  // random source fails (the reason goes to error).
  static std::optional<std::string> Encode(std::string_view json, std::string_view password,
                                           std::string* error = nullptr);

  // The JSON text back, or nullopt with the reason in error: bad Base64, too
  // short, bad padding (usually a wrong password), not UTF-8, not JSON.
  // Surrounding whitespace (a newline added by an editor) is ignored.
  static std::optional<std::string> Decode(std::string_view stored, std::string_view password,
                                           std::string* error = nullptr);

  // Checks shared with unencoded records.
  static bool IsValidUtf8(std::string_view text);
  static bool IsJson(std::string_view text);
};

}  // namespace orv
