#include "platform/audio/wav_codec.h"

#include <cstring>

namespace orv {
namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

int16_t FloatToPcm(float v) {
  if (!(v == v)) return 0;  // NaN
  v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<int16_t>(v * 32767.0f);
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::optional<PcmData> DecodeWav(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    Fail(error, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Chunks are walked with every size checked against what is left, so a
  // truncated or lying header cannot read past the buffer.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = ReadU32(chunk + 4);
    size_t bodyAt = pos + 8;
    size_t left = bytes.size() - bodyAt;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > left) {
        Fail(error, "bad fmt chunk");
        return std::nullopt;
      }
      const uint8_t* f = chunk + 8;
      format = ReadU16(f);
      channels = ReadU16(f + 2);
      rate = ReadU32(f + 4);
      bits = ReadU16(f + 14);
      if (format == kFormatExtensible) {
        if (size < 40) {
          Fail(error, "bad extensible fmt chunk");
          return std::nullopt;
        }
        format = ReadU16(f + 24);  // first two bytes of the sub-format GUID
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size > left ? left : size;  // tolerate a truncated last chunk
    }
    size_t step = 8 + static_cast<size_t>(size) + (size & 1u);
    if (step > bytes.size() - pos) break;
    pos += step;
  }
  if (format == 0) {
    Fail(error, "no fmt chunk");
    return std::nullopt;
  }
  if (!data) {
    Fail(error, "no data chunk");
    return std::nullopt;
  }
  if (channels != 1 && channels != 2) {
    Fail(error, "only mono and stereo are supported");
    return std::nullopt;
  }
  if (rate < 8000 || rate > 192000) {
    Fail(error, "sample rate out of range");
    return std::nullopt;
  }
  bool isFloat = format == kFormatFloat && bits == 32;
  bool isPcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!isFloat && !isPcm) {
    Fail(error, "unsupported sample format");
    return std::nullopt;
  }
  size_t bytesPerSample = bits / 8u;
  size_t count = dataSize / bytesPerSample;
  count -= count % channels;

  PcmData pcm;
  pcm.channels = channels;
  pcm.sampleRate = static_cast<int>(rate);
  pcm.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = data + i * bytesPerSample;
    int16_t v = 0;
    if (isFloat) {
      uint32_t raw = ReadU32(s);
      float f;
      std::memcpy(&f, &raw, sizeof f);
      v = FloatToPcm(f);
    } else if (bits == 8) {
      v = static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8);
    } else {
      // Keep the top 16 bits of wider samples.
      v = static_cast<int16_t>(ReadU16(s + bytesPerSample - 2));
    }
    pcm.samples[i] = v;
  }
  return pcm;
}

std::vector<uint8_t> EncodeWav(const PcmData& pcm) {
  uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutU32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, static_cast<uint16_t>(pcm.channels));
  PutU32(out, static_cast<uint32_t>(pcm.sampleRate));
  PutU32(out, static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2));
  PutU16(out, static_cast<uint16_t>(pcm.channels * 2));
  PutU16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutU32(out, dataBytes);
  for (int16_t s : pcm.samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace orv
