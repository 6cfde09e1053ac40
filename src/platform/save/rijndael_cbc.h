#pragma once
// CBC chaining with PKCS7 padding over a Rijndael block of any size.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/save/rijndael.h"

namespace orv {

class RijndaelCbc {
 public:
  // Always adds 1 to BlockBytes() bytes of padding, so the result is never empty.
  // iv holds cipher.BlockBytes() bytes.
  static std::vector<std::uint8_t> Encrypt(const Rijndael& cipher, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> plain);

  // nullopt, with the reason in error, for a wrong iv size, a ciphertext that
  // is empty or not whole blocks, or padding that does not check out (which is
  // also what a wrong key usually looks like).
  static std::optional<std::vector<std::uint8_t>> Decrypt(const Rijndael& cipher,
                                                          std::span<const std::uint8_t> iv,
                                                          std::span<const std::uint8_t> encrypted,
                                                          std::string* error = nullptr);
};

}  // namespace orv
