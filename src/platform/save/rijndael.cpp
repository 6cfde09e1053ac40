#include "platform/save/rijndael.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cassert>

namespace orv {

namespace {

using Block = std::array<std::uint8_t, Rijndael::kMaxBlockBytes>;

constexpr std::uint8_t XTime(std::uint8_t x) {
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
  std::uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return r;
}

struct SBoxes {
  std::array<std::uint8_t, 256> forward{};
  std::array<std::uint8_t, 256> inverse{};
};

// The S-box is the multiplicative inverse in GF(2^8) followed by the affine
// map; built at compile time rather than pasted as a table.
constexpr SBoxes MakeSBoxes() {
  SBoxes s;
  for (int x = 0; x < 256; ++x) {
    std::uint8_t inv = 0;
    if (x != 0) {
      for (int y = 1; y < 256; ++y) {
        if (Mul(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
          inv = static_cast<std::uint8_t>(y);
          break;
        }
      }
    }
    std::uint8_t v = inv;
    std::uint8_t out = 0x63;
    for (int i = 0; i < 5; ++i) {
      out ^= v;
      v = static_cast<std::uint8_t>((v << 1) | (v >> 7));
    }
    s.forward[x] = out;
    s.inverse[out] = static_cast<std::uint8_t>(x);
  }
  return s;
}

constexpr SBoxes kSBoxes = MakeSBoxes();

constexpr std::array<std::uint8_t, 256> MakeMulTable(std::uint8_t factor) {
  std::array<std::uint8_t, 256> t{};
  for (int x = 0; x < 256; ++x) t[x] = Mul(static_cast<std::uint8_t>(x), factor);
  return t;
}

// Decryption multiplies by these four constants in every column of every round.
constexpr auto kMul9 = MakeMulTable(9);
constexpr auto kMul11 = MakeMulTable(11);
constexpr auto kMul13 = MakeMulTable(13);
constexpr auto kMul14 = MakeMulTable(14);
static_assert(kSBoxes.forward[0x00] == 0x63 && kSBoxes.forward[0x53] == 0xed);

// Left shift of state row r for a block of nb columns. Blocks of 7 and 8
// columns shift rows further so that every column still mixes with all others.
std::size_t RowShift(std::size_t r, std::size_t nb) {
  if (r == 0) return 0;
  if (r == 1) return 1;
  if (r == 2) return nb == 8 ? 3 : 2;
  return nb >= 7 ? 4 : 3;
}

void AddRoundKey(Block& s, const std::uint8_t* key, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) s[i] ^= key[i];
}

void SubBytes(Block& s, std::size_t bytes, const std::array<std::uint8_t, 256>& box) {
  for (std::size_t i = 0; i < bytes; ++i) s[i] = box[s[i]];
}

// State byte (row r, column c) lives at index 4 * c + r.
void ShiftRows(Block& s, std::size_t nb, bool inverse) {
  Block t = s;
  for (std::size_t r = 1; r < 4; ++r) {
    const std::size_t shift = RowShift(r, nb);
    for (std::size_t c = 0; c < nb; ++c) {
      const std::size_t from = inverse ? (c + nb - shift) % nb : (c + shift) % nb;
      s[4 * c + r] = t[4 * from + r];
    }
  }
}

void MixColumns(Block& s, std::size_t nb) {
  for (std::size_t c = 0; c < nb; ++c) {
    std::uint8_t* col = &s[4 * c];
    const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    col[0] = static_cast<std::uint8_t>(XTime(a0) ^ XTime(a1) ^ a1 ^ a2 ^ a3);
    col[1] = static_cast<std::uint8_t>(a0 ^ XTime(a1) ^ XTime(a2) ^ a2 ^ a3);
    col[2] = static_cast<std::uint8_t>(a0 ^ a1 ^ XTime(a2) ^ XTime(a3) ^ a3);
    col[3] = static_cast<std::uint8_t>(XTime(a0) ^ a0 ^ a1 ^ a2 ^ XTime(a3));
  }
}

void InvMixColumns(Block& s, std::size_t nb) {
  for (std::size_t c = 0; c < nb; ++c) {
    std::uint8_t* col = &s[4 * c];
    const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    col[0] = kMul14[a0] ^ kMul11[a1] ^ kMul13[a2] ^ kMul9[a3];
    col[1] = kMul9[a0] ^ kMul14[a1] ^ kMul11[a2] ^ kMul13[a3];
    col[2] = kMul13[a0] ^ kMul9[a1] ^ kMul14[a2] ^ kMul11[a3];
    col[3] = kMul11[a0] ^ kMul13[a1] ^ kMul9[a2] ^ kMul14[a3];
  }
}

}  // namespace

std::optional<Rijndael> Rijndael::Create(std::span<const std::uint8_t> key,
                                         std::size_t blockBytes) {
  if (!IsValidSize(key.size()) || !IsValidSize(blockBytes)) return std::nullopt;
  Rijndael r;
  const std::size_t nk = key.size() / 4;
  r.nb_ = blockBytes / 4;
  r.rounds_ = std::max(nk, r.nb_) + 6;

  // Key expansion over 32-bit words; word i occupies roundKeys_[4i .. 4i+3],
  // which is exactly the state order of consecutive round keys.
  const std::size_t words = r.nb_ * (r.rounds_ + 1);
  std::uint8_t* w = r.roundKeys_.data();
  std::copy(key.begin(), key.end(), w);
  std::uint8_t rcon = 1;
  for (std::size_t i = nk; i < words; ++i) {
    std::uint8_t t[4] = {w[4 * (i - 1)], w[4 * (i - 1) + 1], w[4 * (i - 1) + 2],
                         w[4 * (i - 1) + 3]};
    if (i % nk == 0) {
      const std::uint8_t first = t[0];
      t[0] = static_cast<std::uint8_t>(kSBoxes.forward[t[1]] ^ rcon);
      t[1] = kSBoxes.forward[t[2]];
      t[2] = kSBoxes.forward[t[3]];
      t[3] = kSBoxes.forward[first];
      rcon = XTime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      for (auto& b : t) b = kSBoxes.forward[b];
    }
    for (std::size_t j = 0; j < 4; ++j) w[4 * i + j] = w[4 * (i - nk) + j] ^ t[j];
  }
  return r;
}

Rijndael::~Rijndael() { OPENSSL_cleanse(roundKeys_.data(), roundKeys_.size()); }

void Rijndael::EncryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
  assert(in.size() == BlockBytes() && out.size() == BlockBytes() &&
         "Rijndael: pass exactly BlockBytes() bytes in and out");
  const std::size_t bytes = BlockBytes();
  Block s{};
  std::copy_n(in.begin(), bytes, s.begin());
  AddRoundKey(s, roundKeys_.data(), bytes);
  for (std::size_t round = 1; round <= rounds_; ++round) {
    SubBytes(s, bytes, kSBoxes.forward);
    ShiftRows(s, nb_, false);
    if (round != rounds_) MixColumns(s, nb_);
    AddRoundKey(s, roundKeys_.data() + round * bytes, bytes);
  }
  std::copy_n(s.begin(), bytes, out.begin());
  OPENSSL_cleanse(s.data(), s.size());
}

void Rijndael::DecryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
  assert(in.size() == BlockBytes() && out.size() == BlockBytes() &&
         "Rijndael: pass exactly BlockBytes() bytes in and out");
  const std::size_t bytes = BlockBytes();
  Block s{};
  std::copy_n(in.begin(), bytes, s.begin());
  for (std::size_t round = rounds_; round >= 1; --round) {
    AddRoundKey(s, roundKeys_.data() + round * bytes, bytes);
    if (round != rounds_) InvMixColumns(s, nb_);
    ShiftRows(s, nb_, true);
    SubBytes(s, bytes, kSBoxes.inverse);
  }
  AddRoundKey(s, roundKeys_.data(), bytes);
  std::copy_n(s.begin(), bytes, out.begin());
  OPENSSL_cleanse(s.data(), s.size());
}

}  // namespace orv
