// The packed decal text between players: its exact bytes and what a
// hostile sender cannot make the game do.
#include "online/string_compressor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/compress/base64.h"
#include "platform/compress/gzip.h"
#include "platform/core/debug.h"

namespace orv {
namespace {

std::string Pack(std::uint32_t declared, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(declared >> (8 * i)));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return Base64::Encode(bytes);
}

std::vector<std::uint8_t> Gz(const std::string& text) {
  return *Gzip::Compress(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(StringCompressor, HelloIsItsLengthThenAGzipMemberInBase64AndComesBack) {
  const std::string packed = StringCompressor::CompressString("hello");
  auto bytes = Base64::Decode(packed);
  ASSERT_TRUE(bytes);
  ASSERT_GE(bytes->size(), 6u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + 6),
            (std::vector<std::uint8_t>{5, 0, 0, 0, 0x1F, 0x8B}));
  EXPECT_EQ(packed.find('\n'), std::string::npos);
  EXPECT_EQ(StringCompressor::DecompressString(packed), "hello");
  // A real decal description, Turkish letters included, survives the trip.
  const std::string description =
      "a=3\nl=0\nl=0\nl=1\ng=0\np=0,850*-0,500*1,000\nr=0\nw=0.2\n"
      "h=0.1\nc=1.000*1.000*1.000*1.000\nf=0\ns=3\nşğü\n";
  EXPECT_EQ(StringCompressor::DecompressString(StringCompressor::CompressString(description)),
            description);
  EXPECT_EQ(StringCompressor::DecompressString(StringCompressor::CompressString("")), "");
}

TEST(StringCompressor, HostileTextIsRefusedWithALogLine) {
  const std::string big(StringCompressor::kMaxTextBytes + 1, 'a');
  std::vector<std::uint8_t> bomb = Gz(std::string(8 * 1024 * 1024, '\0'));
  struct Case {
    const char* what;
    std::string packed;
  };
  const Case cases[] = {
      {"a declared length of 2 GB", Pack(0x80000000u, Gz("hello"))},
      {"a declared length past the limit", Pack(static_cast<std::uint32_t>(big.size()), Gz(big))},
      {"a gzip bomb under a small length", Pack(5, bomb)},
      {"a gzip bomb declared at the limit",
       Pack(static_cast<std::uint32_t>(StringCompressor::kMaxTextBytes), bomb)},
      {"a length that does not match", Pack(4, Gz("hello"))},
      {"garbage Base64", "!!not base64!!"},
      {"Base64 of garbage", Base64::Encode(std::string("\x05\0\0\0garbage", 11))},
      {"too short for the length", Base64::Encode(std::string("\x05\0", 2))},
      {"a text far too long to be ours", std::string(4 * 1024 * 1024, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_EQ(StringCompressor::DecompressString(c.packed), std::nullopt);
    EXPECT_TRUE(log.Contains("DecompressString")) << "refused without a word";
  }
}

}  // namespace
}  // namespace orv
