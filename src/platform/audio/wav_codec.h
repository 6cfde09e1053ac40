#pragma once
// RIFF/WAVE reading and writing. Reads PCM 8/16/24/32-bit and 32-bit float,
// mono or stereo (also the extensible header); writes 16-bit PCM.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/pcm_data.h"

namespace orv {

// Empty when the bytes are not a WAV file this reader understands; `error`
// then says why.
std::optional<PcmData> DecodeWav(std::span<const uint8_t> bytes, std::string* error = nullptr);
std::vector<uint8_t> EncodeWav(const PcmData& pcm);

}  // namespace orv
