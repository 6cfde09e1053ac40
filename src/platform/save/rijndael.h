#pragma once
// The Rijndael block cipher with every block and key size it defines: 16 to 32
// bytes in steps of 4 for each. A 16-byte block is AES; our save records use
// the 32-byte block, which common crypto libraries do not offer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv {

class Rijndael {
 public:
  static constexpr std::size_t kMaxBlockBytes = 32;

  static bool IsValidSize(std::size_t bytes) {
    return bytes >= 16 && bytes <= 32 && bytes % 4 == 0;
  }

  // nullopt when the key or block size is not one of the sizes above.
  static std::optional<Rijndael> Create(std::span<const std::uint8_t> key, std::size_t blockBytes);

  ~Rijndael();
  Rijndael(const Rijndael&) = default;
  Rijndael& operator=(const Rijndael&) = default;

  std::size_t BlockBytes() const { return 4 * nb_; }

  // in and out hold BlockBytes() bytes each; they may be the same buffer.
  void EncryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const;
  void DecryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const;

 private:
  Rijndael() = default;

  // Round keys as bytes in state order, (rounds + 1) blocks of 4 * nb bytes.
  static constexpr std::size_t kMaxRoundKeyBytes = kMaxBlockBytes * 15;
  std::array<std::uint8_t, kMaxRoundKeyBytes> roundKeys_{};
  std::size_t nb_ = 0;  // block length in 32-bit columns
  std::size_t rounds_ = 0;
};

}  // namespace orv
