#pragma once
// An immutable decoded sound shared by every source that plays it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/pcm_data.h"

namespace orv {

class AudioClip {
 public:
  // Loaders return null with a log line naming the file when it cannot be read
  // or decoded; the format is told by content (RIFF/WAVE or Ogg), not by name.
  static std::shared_ptr<const AudioClip> Load(const std::string& path);
  static std::shared_ptr<const AudioClip> FromBytes(std::span<const uint8_t> bytes,
                                                    std::string name);
  // Generated sound. Asserts on a channel count other than 1 or 2, a sample
  // rate outside 8000..192000 or a sample count that is not whole frames.
  static std::shared_ptr<const AudioClip> FromPcm(PcmData pcm, std::string name);

  const std::string& name() const { return name_; }
  int channels() const { return pcm_.channels; }
  int frequency() const { return pcm_.sampleRate; }
  size_t samples() const { return pcm_.frames(); }  // frames, as a clip's sample count
  float length() const;                             // seconds
  const PcmData& pcm() const { return pcm_; }

 private:
  AudioClip(PcmData pcm, std::string name) : pcm_(std::move(pcm)), name_(std::move(name)) {}
  PcmData pcm_;
  std::string name_;
};

}  // namespace orv
