#pragma once
// Ogg Vorbis encoding (libvorbisenc) of interleaved float samples.
#include <cstdint>
#include <span>
#include <vector>

namespace orv::soundgen {

// quality: -0.1 .. 1 (Vorbis VBR quality; 0.2 is about 64 kbit/s stereo).
std::vector<uint8_t> EncodeOggVorbis(std::span<const float> interleaved, int channels, int rate,
                                     float quality);

}  // namespace orv::soundgen
