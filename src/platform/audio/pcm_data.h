#pragma once
// Decoded sound: interleaved signed 16-bit samples.
#include <cstdint>
#include <vector>

namespace orv {

struct PcmData {
  int channels = 1;  // 1 (mono) or 2 (stereo, left first)
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // frames * channels values

  size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
};

}  // namespace orv
