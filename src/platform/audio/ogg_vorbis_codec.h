#pragma once
// Ogg Vorbis decoding of a whole file held in memory (libvorbisfile).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/pcm_data.h"

namespace orv {

// Empty when the bytes are not a mono or stereo Ogg Vorbis stream; `error`
// then says why.
std::optional<PcmData> DecodeOggVorbis(std::span<const uint8_t> bytes,
                                       std::string* error = nullptr);

}  // namespace orv
