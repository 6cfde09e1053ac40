#include "platform/save/save_record_codec.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "platform/compress/base64.h"
#include "platform/save/rijndael.h"
#include "platform/save/rijndael_cbc.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kJson = R"({"playerMoney":1250,"isCity":true,"name":"Şahin"})";

Bytes Derive(const std::string& password, const Bytes& salt) {
  Bytes key(32);
  EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                              static_cast<int>(salt.size()), 10, EVP_sha1(),
                              static_cast<int>(key.size()), key.data()),
            1);
  return key;
}

// Builds a stored record step by step from the documented layout, with a
// fixed salt and vector so the result is the same on every run.
std::string BuildRecord(const std::string& password, const std::string& plain) {
  const Bytes salt(32, 0x5a);
  const Bytes iv(32, 0xa5);
  const auto cipher = Rijndael::Create(Derive(password, salt), 32);
  const Bytes encrypted = RijndaelCbc::Encrypt(*cipher, iv, Bytes(plain.begin(), plain.end()));
  Bytes all = salt;
  all.insert(all.end(), iv.begin(), iv.end());
  all.insert(all.end(), encrypted.begin(), encrypted.end());
  return Base64::Encode(all);
}

TEST(SaveRecordCodec, EncodesAsBase64OfSaltVectorAndCiphertext) {
  const auto stored = SaveRecordCodec::Encode(kJson, "qotfamu");
  ASSERT_TRUE(stored);
  const auto bytes = Base64::Decode(*stored);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 64 + (kJson.size() / 32 + 1) * 32);

  // Read it back by hand, not through Decode.
  const Bytes salt(bytes->begin(), bytes->begin() + 32);
  const std::span<const std::uint8_t> all(*bytes);
  const auto cipher = Rijndael::Create(Derive("qotfamu", salt), 32);
  const auto plain = RijndaelCbc::Decrypt(*cipher, all.subspan(32, 32), all.subspan(64));
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::string(plain->begin(), plain->end()), kJson);
}

TEST(SaveRecordCodec, DecodesARecordBuiltFromTheLayout) {
  std::string error;
  EXPECT_EQ(SaveRecordCodec::Decode(BuildRecord("qotfamu", kJson), "qotfamu", &error), kJson)
      << error;
  // A trailing newline from a text editor does not matter.
  EXPECT_EQ(SaveRecordCodec::Decode(BuildRecord("qotfamu", kJson) + "\n", "qotfamu"), kJson);
}

TEST(SaveRecordCodec, UsesFreshSaltAndVectorEachTime) {
  const auto a = SaveRecordCodec::Encode(kJson, "qotfamu");
  const auto b = SaveRecordCodec::Encode(kJson, "qotfamu");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(SaveRecordCodec::Decode(*a, "qotfamu"), kJson);
  EXPECT_EQ(SaveRecordCodec::Decode(*b, "qotfamu"), kJson);
}

TEST(SaveRecordCodec, RejectsDamagedOrForeignRecordsWithAReason) {
  const std::string good = BuildRecord("qotfamu", kJson);
  std::string tampered = good;
  tampered[good.size() - 10] = tampered[good.size() - 10] == 'A' ? 'B' : 'A';
  const std::string tooShort = Base64::Encode(Bytes(64, 1));
  struct Case {
    const char* name;
    std::string stored;
    std::string password;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "qotfamu", "too short"},
      {"not base64", "{\"playerMoney\":5}", "qotfamu", "not Base64"},
      {"salt and vector only", tooShort, "qotfamu", "too short"},
      {"truncated", good.substr(0, good.size() - 8), "qotfamu", "whole number"},
      {"tampered last block", tampered, "qotfamu", "padding"},
      {"wrong password", good, "qotfamv", "padding"},
      {"not utf-8", BuildRecord("qotfamu", "{\"a\":\"\xff\xfe\"}"), "qotfamu", "UTF-8"},
      {"not json", BuildRecord("qotfamu", "money=5"), "qotfamu", "not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(SaveRecordCodec::Decode(c.stored, c.password, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find("qotfam"), std::string::npos) << "the password must not show";
  }
}

TEST(SaveRecordCodec, WrongPasswordFailsForFreshlyEncodedRecords) {
  for (int i = 0; i < 20; ++i) {
    const auto stored = SaveRecordCodec::Encode(kJson, "qotfamu");
    ASSERT_TRUE(stored);
    EXPECT_FALSE(SaveRecordCodec::Decode(*stored, "other"));
  }
}

TEST(SaveRecordCodec, ChecksUtf8Strictly) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"Şoför ılık güneşte çay içti İĞÜ", true},
      {"\xf0\x9f\x9a\x97", true},   // a four-byte character
      {"\xc0\x80", false},          // overlong NUL
      {"\xe0\x80\xaf", false},      // overlong slash
      {"\xed\xa0\x80", false},      // surrogate half
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xe2\x82", false},          // cut short
      {"\x80", false},              // lone continuation byte
      {"ok\xff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveRecordCodec::IsValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace orv
