#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/compress/base64.h"
#include "platform/compress/gzip.h"
#include "platform/compress/string_codec.h"
#include "platform/core/debug.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes Seeded(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

const std::string kTurkish = "Şoför ılık güneşte çay içti; İĞÜŞÖÇ ığüşöç";

TEST(Base64, MatchesTheStandardExamplesBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe", "//4="},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
    EXPECT_EQ(Base64::Decode(encoded), ToBytes(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteValueAndLongInput) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
  const Bytes big = Seeded(5 * 1024 * 1024 + 1, 3);  // spans several internal slices
  const std::string text = Base64::Encode(big);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(Base64::Decode(text), big);
}

TEST(Base64, RejectsMalformedTextWithAReason) {
  for (const char* bad : {"Zg=", "Z", "Z===", "Zg=a", "=Zg=", "Zm9v!A==", "Zm 9v", "Zm9v\n",
                          "====", "Zm9-", "Zm9_"}) {
    std::string error;
    EXPECT_FALSE(Base64::Decode(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(Gzip, RoundTripsOneStandardMember) {
  for (const Bytes& input :
       {Bytes{}, ToBytes(kTurkish), Seeded(300 * 1024, 5), Bytes(200000, 'a')}) {
    const auto packed = Gzip::Compress(input);
    ASSERT_TRUE(packed);
    ASSERT_GE(packed->size(), 18u);
    EXPECT_EQ((*packed)[0], 0x1f);
    EXPECT_EQ((*packed)[1], 0x8b);
    std::string error;
    EXPECT_EQ(Gzip::Decompress(*packed, input.size(), &error), input) << error;
  }
}

TEST(Gzip, RejectsDamagedTruncatedAndForeignData) {
  const Bytes packed = *Gzip::Compress(ToBytes(kTurkish + kTurkish));
  Bytes flipped = packed;
  flipped[packed.size() - 6] ^= 0x40;  // inside the CRC
  Bytes trailing = packed;
  trailing.push_back(0);
  const Bytes zlibStream = {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"random bytes", Seeded(100, 9)},
      {"header only", Bytes(packed.begin(), packed.begin() + 10)},
      {"truncated", Bytes(packed.begin(), packed.end() - 4)},
      {"crc flipped", flipped},
      {"trailing byte", trailing},
      {"zlib, not gzip", zlibStream},
  };
  for (const auto& [name, input] : cases) {
    std::string error;
    EXPECT_FALSE(Gzip::Decompress(input, 1 << 20, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

TEST(Gzip, RefusesToExpandPastTheLimit) {
  const Bytes zeros(10 * 1024 * 1024, 0);
  const Bytes bomb = *Gzip::Compress(zeros);
  ASSERT_LT(bomb.size(), 64u * 1024);
  std::string error;
  EXPECT_FALSE(Gzip::Decompress(bomb, 1024 * 1024, &error));
  EXPECT_NE(error.find("limit"), std::string::npos) << error;
  EXPECT_FALSE(Gzip::Decompress(bomb, zeros.size() - 1));
  EXPECT_EQ(Gzip::Decompress(bomb, zeros.size())->size(), zeros.size());
}

class StringCodecTest : public ::testing::Test {
 protected:
  StringCodecTest() { Debug::SetQuiet(true); }
  ~StringCodecTest() override { Debug::SetQuiet(false); }
  LogCapture log_;
};

TEST_F(StringCodecTest, RoundTripsTextIncludingTurkish) {
  for (const std::string& text :
       {std::string(), kTurkish, std::string(100000, 'x') + kTurkish, std::string("a\0b", 3)}) {
    EXPECT_EQ(DecompressString(CompressString(text)), text);
  }
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(StringCodecTest, WritesALittleEndianByteCountThenGzip) {
  const auto bytes = Base64::Decode(CompressString(kTurkish));
  ASSERT_TRUE(bytes);
  const std::size_t n = kTurkish.size();  // UTF-8 bytes, not characters
  ASSERT_GT(n, 40u);
  EXPECT_EQ((*bytes)[0], n & 0xff);
  EXPECT_EQ((*bytes)[1], (n >> 8) & 0xff);
  EXPECT_EQ((*bytes)[2], 0);
  EXPECT_EQ((*bytes)[3], 0);
  const Bytes member(bytes->begin() + 4, bytes->end());
  EXPECT_EQ(Gzip::Decompress(member, n), ToBytes(kTurkish));
}

TEST_F(StringCodecTest, ReadsTextPackedByAnotherGzipWriter) {
  // Packed elsewhere, with a different gzip encoder and header.
  EXPECT_EQ(
      DecompressString("IwAAAB+LCAAAAAAAAgMBIwDc/8Web2bDtnIgxLFsxLFrIGfDvG5lxZ90ZSDDp2F5IGnDp3Rp69/"
                       "JVCMAAAA="),
      "Şoför ılık güneşte çay içti");
}

TEST_F(StringCodecTest, RejectsBadInputWithALogLine) {
  const auto withLength = [](std::uint32_t declared, const std::string& text) {
    Bytes b = {static_cast<std::uint8_t>(declared), static_cast<std::uint8_t>(declared >> 8),
               static_cast<std::uint8_t>(declared >> 16),
               static_cast<std::uint8_t>(declared >> 24)};
    const Bytes member = *Gzip::Compress(ToBytes(text));
    b.insert(b.end(), member.begin(), member.end());
    return Base64::Encode(b);
  };
  std::string corrupt = CompressString(kTurkish);
  corrupt[20] = corrupt[20] == 'A' ? 'B' : 'A';
  const std::pair<const char*, std::string> cases[] = {
      {"not base64", "hello world!"},
      {"no length field", "AAA="},
      {"length only", "BQAAAA=="},
      {"length larger than content", withLength(50, "short")},
      {"length smaller than content", withLength(3, "short")},
      {"length over the limit", withLength(0xffffffffu, "short")},
      {"corrupt member", corrupt},
  };
  for (const auto& [name, packed] : cases) {
    log_.Clear();
    EXPECT_FALSE(DecompressString(packed)) << name;
    EXPECT_TRUE(log_.Contains("DecompressString")) << name;
  }
  EXPECT_FALSE(DecompressString(CompressString(std::string(2000, 'z')), 1000));
}

}  // namespace
}  // namespace orv
