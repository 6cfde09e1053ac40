#pragma once
// Internal to platform/audio: one OpenAL source (or its simulation in null
// mode) playing either a clip or a queue of streamed blocks.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/audio_source_settings.h"

namespace orv {
class AudioClip;
}

namespace orv::audio_detail {

class AudioDevice;

class AudioChannel {
 public:
  explicit AudioChannel(AudioDevice& device);
  ~AudioChannel();
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // Gain is the settings' volume times gainScale, 0 when muted.
  void Apply(const AudioSourceSettings& settings, float gainScale);

  // Clip playback from a time in seconds (wrapped into the clip).
  void PlayClip(std::shared_ptr<const AudioClip> clip, double fromSeconds);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  // Stream playback: blocks are queued behind each other; StartStream plays
  // them and is called again after the queue ran dry.
  void QueueBlock(std::span<const int16_t> interleaved, int channels, int sampleRate);
  int RemoveProcessedBlocks();  // returns how many finished since the last call
  int queuedBlocks() const { return static_cast<int>(blockFrames_.size()); }
  void StartStream();

  void Pause();
  void Resume();
  void Stop();         // also drops queued blocks
  void ReleaseClip();  // stops and lets go of the clip
  // Global pause: the source keeps its logical state but is held silent.
  void SetHeld(bool held);

  bool playing() const { return playing_; }  // started and not yet ended or stopped
  bool paused() const { return paused_; }
  // Notices that OpenAL finished the clip or ran out of queued blocks.
  void Refresh();
  double time() const;
  void SetTime(double seconds);
  // Null mode: moves playback on by dt seconds.
  void Advance(double dt);

 private:
  bool audible() const { return playing_ && !paused_ && !held_; }

  AudioDevice& device_;
  unsigned source_ = 0;
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  bool held_ = false;

  // Streams.
  std::vector<unsigned> freeBuffers_;
  std::vector<unsigned> allBuffers_;
  std::deque<size_t> blockFrames_;  // frames per queued block, oldest first
  int streamRate_ = 44100;
  int processedPending_ = 0;  // null mode: blocks consumed, not yet reported

  // Null mode position: seconds into the clip, or frames into the oldest block.
  double simTime_ = 0;
  double simFrames_ = 0;
};

}  // namespace orv::audio_detail
