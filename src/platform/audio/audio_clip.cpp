/*
 * Turns a sound file or raw bytes into a shared clip that cannot be changed. Each way in ends in
 * FromPcm, which checks the sample layout before the clip is built.
 */
#include "platform/audio/audio_clip.h"

#include <cassert>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/ogg_vorbis_codec.h"
#include "platform/audio/wav_codec.h"
#include "platform/core/debug.h"

namespace orv {

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("Audio: cannot open sound file " + path);
    return nullptr;
  }
  // The extra parentheses stop this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return FromBytes(bytes, path);
}

std::shared_ptr<const AudioClip> AudioClip::FromBytes(std::span<const uint8_t> bytes,
                                                      std::string name) {
  std::string error;
  std::optional<PcmData> pcm;
  // The size test keeps memcmp within the data. Whatever lacks the Ogg marker goes to the WAV
  // decoder, which reports the error for unknown formats.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    pcm = DecodeOggVorbis(bytes, &error);
  } else {
    pcm = DecodeWav(bytes, &error);
  }
  if (!pcm) {
    Debug::LogError("Audio: cannot decode " + name + ": " + error);
    return nullptr;
  }
  return FromPcm(std::move(*pcm), std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(PcmData pcm, std::string name) {
  assert((pcm.channels == 1 || pcm.channels == 2) && "AudioClip: use 1 or 2 channels");
  assert(pcm.sampleRate >= 8000 && pcm.sampleRate <= 192000 &&
         "AudioClip: sample rate must lie in 8000..192000");
  assert(pcm.samples.size() % static_cast<size_t>(pcm.channels) == 0 &&
         "AudioClip: pass whole frames (samples divisible by channels)");
  // The constructor is private, so make_shared cannot be used.
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(pcm), std::move(name)));
}

float AudioClip::length() const {
  // Divides in double before narrowing: 66150 frames at 44100 Hz give 1.5 s.
  return static_cast<float>(static_cast<double>(pcm_.frames()) / pcm_.sampleRate);
}

}  // namespace orv
