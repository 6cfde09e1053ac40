#include "platform/save/rijndael.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/save/rijndael_cbc.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Hex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

Bytes Seeded(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

const char* const kPlain256 = "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8";

struct KnownAnswer {
  const char* key;
  const char* cipher;
};

// Published Rijndael results for a 256-bit block under each key length.
const KnownAnswer kBlock256Vectors[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c",
     "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
    {"2b7e151628aed2a6abf7158809cf4f3c762e7160",
     "514f93fb296b5ad16aa7df8b577abcbd484decacccc7fb1f18dc567309ceeffd"},
    {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da5",
     "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
    {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d90",
     "d56c5a63627432579e1dd308b2c8f157b40a4bfb56fea1377b25d3ed3d6dbf80"},
    {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
};

TEST(Rijndael, Block256MatchesPublishedVectorsForEveryKeyLength) {
  const Bytes plain = Hex(kPlain256);
  for (const auto& v : kBlock256Vectors) {
    SCOPED_TRACE(v.key);
    const auto cipher = Rijndael::Create(Hex(v.key), 32);
    ASSERT_TRUE(cipher);
    Bytes out(32);
    cipher->EncryptBlock(plain, out);
    EXPECT_EQ(out, Hex(v.cipher));
    cipher->DecryptBlock(out, out);
    EXPECT_EQ(out, plain);
  }
}

TEST(Rijndael, Block128IsAes) {
  const auto cipher = Rijndael::Create(Hex("000102030405060708090a0b0c0d0e0f"), 16);
  ASSERT_TRUE(cipher);
  Bytes out(16);
  cipher->EncryptBlock(Hex("00112233445566778899aabbccddeeff"), out);
  EXPECT_EQ(out, Hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
  cipher->DecryptBlock(out, out);
  EXPECT_EQ(out, Hex("00112233445566778899aabbccddeeff"));
}

// The vectors cover blocks of 4 and 8 columns; this proves the other block
// sizes at least invert and really transform.
TEST(Rijndael, EveryBlockAndKeySizeDecryptsWhatItEncrypts) {
  for (std::size_t block = 16; block <= 32; block += 4) {
    for (std::size_t keyBytes = 16; keyBytes <= 32; keyBytes += 4) {
      SCOPED_TRACE("block " + std::to_string(block) + " key " + std::to_string(keyBytes));
      const auto cipher = Rijndael::Create(Seeded(keyBytes, 7), block);
      ASSERT_TRUE(cipher);
      EXPECT_EQ(cipher->BlockBytes(), block);
      const Bytes plain = Seeded(block, 11);
      Bytes out(block);
      cipher->EncryptBlock(plain, out);
      EXPECT_NE(out, plain);
      cipher->DecryptBlock(out, out);
      EXPECT_EQ(out, plain);
    }
  }
}

TEST(Rijndael, RefusesSizesItDoesNotDefine) {
  for (std::size_t bad : {0u, 12u, 15u, 18u, 33u, 64u}) {
    EXPECT_FALSE(Rijndael::Create(Bytes(bad), 32)) << "key " << bad;
    EXPECT_FALSE(Rijndael::Create(Bytes(32), bad)) << "block " << bad;
  }
}

class RijndaelCbcTest : public ::testing::Test {
 protected:
  const Rijndael cipher_ = *Rijndael::Create(Seeded(32, 1), 32);
  const Bytes iv_ = Seeded(32, 2);
};

TEST_F(RijndaelCbcTest, RoundTripsAndPadsToWholeBlocks) {
  for (std::size_t length : {0u, 1u, 31u, 32u, 33u, 1000u}) {
    SCOPED_TRACE(length);
    const Bytes plain = Seeded(length, static_cast<unsigned>(length) + 100);
    const Bytes encrypted = RijndaelCbc::Encrypt(cipher_, iv_, plain);
    EXPECT_EQ(encrypted.size(), (length / 32 + 1) * 32);
    std::string error;
    const auto decrypted = RijndaelCbc::Decrypt(cipher_, iv_, encrypted, &error);
    ASSERT_TRUE(decrypted) << error;
    EXPECT_EQ(*decrypted, plain);
  }
}

TEST_F(RijndaelCbcTest, ChainsFromTheIvAndAddsAFullPaddingBlock) {
  // With a zero iv the first block is plain ECB, so the published vector shows through.
  const auto cipher = Rijndael::Create(Hex(kBlock256Vectors[4].key), 32);
  const Bytes encrypted = RijndaelCbc::Encrypt(*cipher, Bytes(32, 0), Hex(kPlain256));
  ASSERT_EQ(encrypted.size(), 64u);
  EXPECT_EQ(Bytes(encrypted.begin(), encrypted.begin() + 32), Hex(kBlock256Vectors[4].cipher));

  Bytes expectedSecond(32, 32);  // 32 bytes of value 32, chained with block one
  for (std::size_t i = 0; i < 32; ++i) expectedSecond[i] ^= encrypted[i];
  cipher->EncryptBlock(expectedSecond, expectedSecond);
  EXPECT_EQ(Bytes(encrypted.begin() + 32, encrypted.end()), expectedSecond);
}

TEST_F(RijndaelCbcTest, ReportsMalformedCiphertextAndPadding) {
  // A last block whose decryption ends in the given bytes.
  const auto endingIn = [&](Bytes tail) {
    Bytes block(32, 'x');
    std::copy(tail.begin(), tail.end(), block.end() - static_cast<long>(tail.size()));
    for (std::size_t i = 0; i < 32; ++i) block[i] ^= iv_[i];
    cipher_.EncryptBlock(block, block);
    return block;
  };
  struct Case {
    const char* name;
    Bytes iv;
    Bytes encrypted;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", iv_, {}, "whole number"},
      {"part of a block", iv_, Bytes(31, 1), "whole number"},
      {"a block and a bit", iv_, Bytes(33, 1), "whole number"},
      {"short iv", Bytes(16), Bytes(32, 1), "initialisation vector"},
      {"pad of zero", iv_, endingIn({0}), "padding"},
      {"pad longer than a block", iv_, endingIn({33}), "padding"},
      {"pad bytes disagree", iv_, endingIn({3, 5, 5, 5, 5}), "padding"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(RijndaelCbc::Decrypt(cipher_, c.iv, c.encrypted, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The largest legal pad is a whole block of 32s.
  EXPECT_EQ(RijndaelCbc::Decrypt(cipher_, iv_, endingIn(Bytes(32, 32)))->size(), 0u);
}

}  // namespace
}  // namespace orv
