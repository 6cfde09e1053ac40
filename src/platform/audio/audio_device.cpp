/*
 * Opens one OpenAL device and context, or falls back to a silent mode, and keeps what the sounds
 * share: one buffer per clip, the listener, the pause state and a pool of spare channels. Channels
 * and tickables are listed as raw pointers, so they must be removed before they die. Update drives
 * a frame: it ticks the listed objects, advances the channels by hand if there is no context,
 * mixes loopback sound if asked to, and last frees the buffers of dead clips. In silent mode the
 * setters still store their values but make no OpenAL call.
 */
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>

#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/debug.h"

namespace orv::audio_detail {
namespace {

// Spare one-shot channels kept for reuse; more are made when needed.
constexpr size_t kMaxSpareChannels = 32;

// OpenAL has one current context per process, so only one device may use it.
int liveAlDevices = 0;

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

AudioDevice::AudioDevice(const AudioEngineOptions& options) {
  renderOnUpdate_ = options.renderOnUpdate;
  bool opened = false;
  // This test comes first, so with a device already live neither open function runs and the
  // current context stays with its first owner.
  if (options.backend != AudioBackend::Null && liveAlDevices > 0) {
    Debug::LogWarning("Audio: another audio engine is open; this one runs silent");
  } else if (options.backend == AudioBackend::Default) {
    opened = OpenDefault();
    if (!opened) Debug::LogWarning("Audio: no output device could be opened; running silent");
  } else if (options.backend == AudioBackend::Loopback) {
    opened = OpenLoopback(options.loopbackSampleRate);
    if (!opened) Debug::LogWarning("Audio: the loopback device is unavailable; running silent");
  }
  if (!opened) backend_ = AudioBackend::Null;
  // Counted only when a context was really made; the destructor takes the count back under the
  // same condition, so silent devices never block a later one.
  if (hasAl()) {
    ++liveAlDevices;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
}

AudioDevice::~AudioDevice() {
  // Channels go before buffers, because OpenAL refuses to delete a buffer that is still attached
  // to a source. In silent mode the map is empty, as ClipBuffer returns before adding to it, so
  // the loop makes no OpenAL call.
  spare_.clear();
  for (auto& [key, entry] : clipBuffers_) {
    ALuint b = entry.buffer;
    alDeleteBuffers(1, &b);
  }
  clipBuffers_.clear();
  if (context_) {
    // A context must not be current when it is destroyed, and the device can be closed only after
    // its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    --liveAlDevices;
  }
  if (device_) alcCloseDevice(AsDevice(device_));
}

bool AudioDevice::OpenDefault() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return false;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  // The members are set only after every step has worked, so a failed open leaves context_ null
  // and hasAl() false.
  device_ = device;
  context_ = context;
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  // If the query gives nothing useful, the default of 44100 stays.
  if (rate > 0) outputRate_ = rate;
  backend_ = AudioBackend::Default;
  return true;
}

bool AudioDevice::OpenLoopback(int sampleRate) {
  // The extension and its functions are looked up with a null device, since they are needed before
  // there is a device to ask.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !isSupported || !render) return false;
  ALCdevice* device = openLoopback(nullptr);
  if (!device) return false;
  // Asked before the context is made, so a sample rate the mixer can't deliver ends in silent mode
  // instead of a half-open device.
  if (!isSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return false;
  }
  // Plain stereo panning without limiter or HRTF, so read-back levels are
  // exactly the gains that were set.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,
                          ALC_FALSE,
                          0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  device_ = device;
  context_ = context;
  renderSamples_ = reinterpret_cast<void*>(render);
  outputRate_ = sampleRate;
  backend_ = AudioBackend::Loopback;
  return true;
}

// The map is keyed by the clip's address but holds it weakly, so the cache does not keep a clip
// alive. An address can be reused after a clip dies, so a hit counts only if the weak pointer
// still locks to this very clip.
unsigned AudioDevice::ClipBuffer(const std::shared_ptr<const AudioClip>& clip) {
  if (!hasAl() || !clip) return 0;
  auto it = clipBuffers_.find(clip.get());
  if (it != clipBuffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.buffer;
    // A new clip at a dead clip's address: its buffer is free to go.
    ALuint old = it->second.buffer;
    alDeleteBuffers(1, &old);
    clipBuffers_.erase(it);
  }
  const PcmData& pcm = clip->pcm();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // The size is in bytes, two for each 16-bit sample: 100 stereo frames are 200 samples, so 400
  // bytes. OpenAL copies the data, so the buffer does not depend on the clip's memory afterwards.
  alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size() * 2), pcm.sampleRate);
  clipBuffers_[clip.get()] = ClipBufferEntry{clip, buffer};
  return buffer;
}

void AudioDevice::PurgeClipBuffers() {
  for (auto it = clipBuffers_.begin(); it != clipBuffers_.end();) {
    // A clip nobody holds is attached to no source any more.
    if (it->second.clip.expired()) {
      ALuint b = it->second.buffer;
      alDeleteBuffers(1, &b);
      it = clipBuffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioDevice::Update(double dt) {
  // A negative step would drive the render debt below zero, which can't be cast to a frame count.
  dt = std::max(dt, 0.0);
  // Index loop: a tick may remove tickables, which leaves a null behind.
  for (size_t i = 0; i < tickables_.size(); ++i) {
    // Tickables are visited even while paused, with a step of 0, so voices and streams can still
    // do their upkeep.
    if (tickables_[i]) tickables_[i]->Tick(paused_ ? 0.0 : dt);
  }
  // Nulls are removed only now, when no index into the list is in use.
  std::erase(tickables_, nullptr);
  if (!hasAl() && !paused_) {
    // Without OpenAL nothing else moves the play positions, so the channels are stepped here.
    for (AudioChannel* c : channels_) c->Advance(dt);
  }
  if (backend_ == AudioBackend::Loopback && renderOnUpdate_ && !paused_) {
    // Whole frames are mixed and the rest is carried over, so rounding doesn't add up to drift.
    // With dt 0.016 at 44100 the debt is 705.6: 705 frames are mixed and 0.6 stays. The next step
    // makes 706.2, so 706 are mixed and 0.2 stays.
    renderDebt_ += dt * outputRate_;
    auto frames = static_cast<size_t>(renderDebt_);
    renderDebt_ -= static_cast<double>(frames);
    scratch_.resize(frames * 2);
    Render(scratch_);
  }
  // Runs after the ticks, which may have let go of the last use of a clip.
  if (hasAl()) PurgeClipBuffers();
}

void AudioDevice::Render(std::span<float> out) {
  if (backend_ != AudioBackend::Loopback) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_);
  // The span counts single floats, while the mixer wants stereo frames: 1024 floats are 512
  // frames.
  render(AsDevice(device_), out.data(), static_cast<ALCsizei>(out.size() / 2));
}

void AudioDevice::SetListenerPose(const Vector3& position, const Quaternion& rotation) {
  // Stored before the check, so listenerPosition() also answers in silent mode.
  listenerPosition_ = position;
  if (!hasAl()) return;
  Vector3 f = rotation * Vector3::forward();
  Vector3 u = rotation * Vector3::up();
  // Mirror Z into OpenAL's right-handed space (see AudioChannel::Apply).
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  // OpenAL takes the forward vector first and then up. An unrotated listener looks along +Z here,
  // which becomes (0, 0, -1) after mirroring.
  const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (hasAl()) alListenerf(AL_GAIN, masterVolume_);
}

void AudioDevice::SetPaused(bool paused) {
  // A repeated call stops here, so the channels hear about a change of state once and not on every
  // call.
  if (paused == paused_) return;
  paused_ = paused;
  for (AudioChannel* c : channels_) c->SetHeld(paused);
}

void AudioDevice::AddChannel(AudioChannel* channel) { channels_.push_back(channel); }

void AudioDevice::RemoveChannel(AudioChannel* channel) { std::erase(channels_, channel); }

void AudioDevice::AddTickable(AudioTickable* tickable) { tickables_.push_back(tickable); }

// Writes null instead of erasing, so the indices in Update's loop stay valid when a tick removes
// itself or another tickable. The slot is dropped at the end of the next list pass.
void AudioDevice::RemoveTickable(AudioTickable* tickable) {
  std::replace(tickables_.begin(), tickables_.end(), tickable,
               static_cast<AudioTickable*>(nullptr));
}

std::unique_ptr<AudioChannel> AudioDevice::AcquireChannel() {
  if (!spare_.empty()) {
    auto c = std::move(spare_.back());
    spare_.pop_back();
    return c;
  }
  return std::make_unique<AudioChannel>(*this);
}

// Takes ownership. The clip is released first, so a spare channel does not hold on to it. With 32
// spares already waiting, the channel is not stored and is destroyed on return.
void AudioDevice::ReleaseChannel(std::unique_ptr<AudioChannel> channel) {
  assert(channel && "AudioDevice::ReleaseChannel: pass a channel from AcquireChannel");
  channel->ReleaseClip();
  if (spare_.size() < kMaxSpareChannels) spare_.push_back(std::move(channel));
}

}  // namespace orv::audio_detail
