/*
 * Plays a clip or a queue of streamed blocks through an OpenAL source, or keeps time without one
 * when the device has no OpenAL. A zero source_ selects the simulated mode, in which Advance moves
 * the position and ends playback; with a real source, Refresh does the ending. A set clip_ means
 * clip playback, otherwise the channel is a stream. Pausing and the global hold are separate
 * flags, and the source sounds only while playing_ is set and neither of them is.
 */
#include "platform/audio/audio_channel.h"

#include <AL/al.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

namespace orv::audio_detail {

AudioChannel::AudioChannel(AudioDevice& device) : device_(device) {
  if (device_.hasAl()) {
    ALuint s = 0;
    alGenSources(1, &s);
    source_ = s;
  }
  device_.AddChannel(this);
}

AudioChannel::~AudioChannel() {
  device_.RemoveChannel(this);
  if (source_) {
    // OpenAL will not delete a buffer that is still attached to a source, so the source is
    // stopped, detached and deleted first. allBuffers_ holds only the stream buffers generated
    // here; clip buffers come from the device.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    ALuint s = source_;
    alDeleteSources(1, &s);
  }
  if (!allBuffers_.empty()) {
    alDeleteBuffers(static_cast<ALsizei>(allBuffers_.size()), allBuffers_.data());
  }
}

void AudioChannel::Apply(const AudioSourceSettings& s, float gainScale) {
  // Stored before the early return because Advance needs both values when there is no source.
  loop_ = s.loop;
  pitch_ = std::clamp(s.pitch, 0.01f, 10.0f);
  if (!source_) return;
  float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * std::max(gainScale, 0.0f);
  alSourcef(source_, AL_GAIN, gain);
  alSourcef(source_, AL_PITCH, pitch_);
  // A stream's looping flag would replay its queue; only clips loop.
  alSourcei(source_, AL_LOOPING, clip_ && loop_ ? AL_TRUE : AL_FALSE);
  // The blend acts as a switch at 0.5, not as a mix. Below it the source sits on the listener with
  // no rolloff, so distance has no effect on its gain.
  if (s.spatialBlend >= 0.5f) {
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
    // OpenAL is right-handed: mirroring Z keeps left and right where they are.
    alSource3f(source_, AL_POSITION, s.position.x, s.position.y, -s.position.z);
    float minD = std::max(s.minDistance, 0.001f);
    alSourcef(source_, AL_REFERENCE_DISTANCE, minD);
    alSourcef(source_, AL_MAX_DISTANCE, std::max(s.maxDistance, minD));
    alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

// Stop leaves the clip's buffer attached, and OpenAL refuses to queue blocks on a source that
// holds a static buffer, so it is detached here as well.
void AudioChannel::ReleaseClip() {
  Stop();
  if (source_) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
  }
  clip_.reset();
}

// Stopping first returns any queued stream blocks and lets AL_BUFFER be changed, which OpenAL
// forbids on a playing source. A null or empty clip therefore still silences the channel.
void AudioChannel::PlayClip(std::shared_ptr<const AudioClip> clip, double fromSeconds) {
  Stop();
  if (!clip || clip->samples() == 0) return;
  double length = clip->length();
  // Starting at 7 s in a 3 s clip begins at 1 s. The check for an empty clip above keeps the
  // divisor from being zero.
  double at = std::fmod(std::max(fromSeconds, 0.0), length);
  if (source_) {
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(device_.ClipBuffer(clip)));
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcef(source_, AL_SEC_OFFSET, static_cast<float>(at));
  }
  clip_ = std::move(clip);
  simTime_ = at;
  playing_ = true;
  paused_ = false;
  // A clip started during a global pause is marked as playing but stays silent until
  // SetHeld(false).
  held_ = device_.paused();
  if (source_ && audible()) alSourcePlay(source_);
}

// Blocks may be queued before or during playback. `channels` must not be zero, and 2048 stereo
// samples count as 1024 frames. alBufferData copies the samples, so the span need only live for
// this call.
void AudioChannel::QueueBlock(std::span<const int16_t> interleaved, int channels, int sampleRate) {
  if (clip_) ReleaseClip();
  size_t frames = interleaved.size() / static_cast<size_t>(channels);
  if (frames == 0) return;
  streamRate_ = sampleRate;
  if (source_) {
    ALuint buffer = 0;
    // Reuses buffers handed back by RemoveProcessedBlocks; new ones are also recorded in
    // allBuffers_ so the destructor can delete them.
    if (!freeBuffers_.empty()) {
      buffer = freeBuffers_.back();
      freeBuffers_.pop_back();
    } else {
      alGenBuffers(1, &buffer);
      allBuffers_.push_back(buffer);
    }
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, interleaved.data(),
                 static_cast<ALsizei>(interleaved.size() * 2), sampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
  }
  blockFrames_.push_back(frames);
}

int AudioChannel::RemoveProcessedBlocks() {
  int done = 0;
  if (source_) {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      freeBuffers_.push_back(buffer);
      // OpenAL unqueues the oldest buffer first, so dropping the front entry keeps blockFrames_ in
      // step with the source's queue.
      if (!blockFrames_.empty()) blockFrames_.pop_front();
      ++done;
    }
  } else {
    done = processedPending_;
    processedPending_ = 0;
  }
  return done;
}

void AudioChannel::StartStream() {
  if (blockFrames_.empty()) return;
  // Only a fresh start clears the pause; calling this on a paused stream leaves it paused.
  if (!playing_) {
    paused_ = false;
    held_ = device_.paused();
  }
  playing_ = true;
  if (source_ && audible()) {
    // alSourcePlay on a source that is already playing would restart it from the beginning, hence
    // the state check.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
  }
}

void AudioChannel::Pause() {
  if (!playing_ || paused_) return;
  // audible() has to be read before paused_ is set, since it is false afterwards. Resume clears
  // the flag first for the same reason.
  if (source_ && audible()) alSourcePause(source_);
  paused_ = true;
}

void AudioChannel::Resume() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (source_ && audible()) alSourcePlay(source_);
}

void AudioChannel::Stop() {
  if (source_) {
    alSourceStop(source_);
    if (!blockFrames_.empty()) {
      // Stopping marks every queued buffer processed, so all come back.
      RemoveProcessedBlocks();
    }
    alSourceRewind(source_);
  }
  blockFrames_.clear();
  processedPending_ = 0;
  playing_ = false;
  paused_ = false;
  simTime_ = 0;
  simFrames_ = 0;
}

// Acts only when audibility changes, so lifting the global hold does not start a channel that was
// paused on its own.
void AudioChannel::SetHeld(bool held) {
  if (held == held_) return;
  bool wasAudible = audible();
  held_ = held;
  if (!source_) return;
  if (wasAudible && !audible()) alSourcePause(source_);
  if (!wasAudible && audible()) alSourcePlay(source_);
}

void AudioChannel::Refresh() {
  if (!source_ || !audible()) return;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) playing_ = false;
}

double AudioChannel::time() const {
  if (!playing_) return 0;
  if (source_ && clip_) {
    ALfloat t = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &t);
    return t;
  }
  return clip_ ? simTime_ : simFrames_ / streamRate_;
}

void AudioChannel::SetTime(double seconds) {
  if (!clip_) return;
  double at = std::fmod(std::max(seconds, 0.0), static_cast<double>(clip_->length()));
  simTime_ = at;
  if (source_) alSourcef(source_, AL_SEC_OFFSET, static_cast<float>(at));
}

// Does nothing when there is a real source. Time is scaled by pitch: 0.5 s at pitch 2 moves the
// clip on by 1 s.
void AudioChannel::Advance(double dt) {
  if (source_ || !audible()) return;
  if (clip_) {
    simTime_ += dt * pitch_;
    double length = clip_->length();
    if (simTime_ >= length) {
      if (loop_) {
        // Keeps the overshoot, so a 3 s loop that reaches 3.2 s carries on from 0.2 s.
        simTime_ = std::fmod(simTime_, length);
      } else {
        playing_ = false;
        simTime_ = 0;
      }
    }
    return;
  }
  simFrames_ += dt * pitch_ * streamRate_;
  // One step can finish several blocks: at 2500 frames with blocks of 1000, two are consumed and
  // 500 frames remain in the third.
  while (!blockFrames_.empty() && simFrames_ >= static_cast<double>(blockFrames_.front())) {
    simFrames_ -= static_cast<double>(blockFrames_.front());
    blockFrames_.pop_front();
    ++processedPending_;
  }
  if (blockFrames_.empty()) {
    // Ran dry, as OpenAL stops a source whose queue is played out.
    simFrames_ = 0;
    playing_ = false;
  }
}

}  // namespace orv::audio_detail
