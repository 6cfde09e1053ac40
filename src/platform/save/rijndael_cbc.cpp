#include "platform/save/rijndael_cbc.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cassert>

namespace orv {

namespace {
void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}
}  // namespace

std::vector<std::uint8_t> RijndaelCbc::Encrypt(const Rijndael& cipher,
                                               std::span<const std::uint8_t> iv,
                                               std::span<const std::uint8_t> plain) {
  const std::size_t block = cipher.BlockBytes();
  assert(iv.size() == block && "RijndaelCbc::Encrypt: the iv must be one cipher block long");
  const std::size_t pad = block - plain.size() % block;
  std::vector<std::uint8_t> out(plain.begin(), plain.end());
  out.insert(out.end(), pad, static_cast<std::uint8_t>(pad));

  std::array<std::uint8_t, Rijndael::kMaxBlockBytes> chain{};
  std::copy_n(iv.begin(), std::min(block, iv.size()), chain.begin());
  for (std::size_t pos = 0; pos < out.size(); pos += block) {
    std::span<std::uint8_t> b(out.data() + pos, block);
    for (std::size_t i = 0; i < block; ++i) b[i] ^= chain[i];
    cipher.EncryptBlock(b, b);
    std::copy(b.begin(), b.end(), chain.begin());
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> RijndaelCbc::Decrypt(
    const Rijndael& cipher, std::span<const std::uint8_t> iv,
    std::span<const std::uint8_t> encrypted, std::string* error) {
  const std::size_t block = cipher.BlockBytes();
  if (iv.size() != block) {
    SetError(error, "initialisation vector of " + std::to_string(iv.size()) +
                        " bytes where the block is " + std::to_string(block));
    return std::nullopt;
  }
  if (encrypted.empty() || encrypted.size() % block != 0) {
    SetError(error, "ciphertext of " + std::to_string(encrypted.size()) +
                        " bytes is not a whole number of " + std::to_string(block) +
                        "-byte blocks");
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(encrypted.size());
  std::span<const std::uint8_t> chain = iv;
  for (std::size_t pos = 0; pos < encrypted.size(); pos += block) {
    std::span<const std::uint8_t> in = encrypted.subspan(pos, block);
    std::span<std::uint8_t> b(out.data() + pos, block);
    cipher.DecryptBlock(in, b);
    for (std::size_t i = 0; i < block; ++i) b[i] ^= chain[i];
    chain = in;
  }

  const std::size_t pad = out.back();
  bool padOk = pad >= 1 && pad <= block;
  for (std::size_t i = 0; padOk && i < pad; ++i) padOk = out[out.size() - 1 - i] == pad;
  if (!padOk) {
    OPENSSL_cleanse(out.data(), out.size());
    SetError(error, "padding does not check out (wrong password or damaged data)");
    return std::nullopt;
  }
  out.resize(out.size() - pad);
  return out;
}

}  // namespace orv
