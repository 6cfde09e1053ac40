#pragma once
// The internet radio player: streams a station over HTTP or HTTPS, decodes
// MP3 or Ogg Vorbis and plays it through an audio stream.
//
// The network and the decoder run on threads of their own; every event below
// is raised on the main thread, from Update (or Poll, for owners that drive
// the player themselves) or from Stop. Events of one playback come in this
// order: playback start (the station answered), provider ready (the decoder
// knows the stream's format), audio start (sound is flowing), play-time
// updates, then audio end and playback end. An error can come at any point;
// a stream that fails after it started still ends with audio end and
// playback end. A stream that ends before any audio was decoded, or that
// delivers too little to be heard, ends with an error too.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/radio/radio_station.h"

namespace orv {

class AudioEngine;
class AudioStream;

namespace radio_detail {
class StreamSession;
}

class StreamPlayer : public Component {
 public:
  // The engine must outlive the player.
  explicit StreamPlayer(AudioEngine& engine);
  ~StreamPlayer() override;

  std::vector<RadioStation> stations;
  int stationIndex = 0;  // what Play() plays; wrapped into the list

  // A station that delivers fewer bytes than this per second, measured over
  // each window of play, cannot keep any real audio going: the playback ends
  // with an error instead of stuttering on as if it played.
  std::uint64_t minBytesPerSecond = 1024;
  double slowWindowSeconds = 10;

  CallbackList<const RadioStation&> OnPlaybackStart;
  CallbackList<const RadioStation&> OnPlaybackEnd;
  CallbackList<> OnAudioStart;
  CallbackList<> OnAudioEnd;
  // Seconds of the stream heard so far, on every frame it moved.
  CallbackList<const RadioStation&, float> OnPlayTimeUpdate;
  CallbackList<const RadioStation&, const std::string&> OnError;
  CallbackList<> OnProviderReady;

  // Plays stations[stationIndex]; an empty list is an error event.
  void Play();
  void Play(const RadioStation& station);
  // Ends the playback at once; audio end and playback end are raised before
  // it returns when they were due.
  void Stop();

  // Between Play and the end of the playback (connecting included).
  bool isPlayback() const { return session_ != nullptr; }
  // Sound is flowing (between audio start and audio end).
  bool isAudioPlaying() const { return audioPlaying_; }
  float playTime() const { return playTime_; }
  // Decoded frames waiting for the mixer (0 before the format is known).
  std::size_t bufferedFrames() const;
  // The station of the current or last playback, with its received bytes.
  const RadioStation& station() const { return current_; }
  const std::string& lastError() const { return lastError_; }

  float volume() const { return volume_; }
  void SetVolume(float volume);

  // The device's view of the network (Application::internetReachability).
  bool isInternetReachable() const;
  // Whether a connection to the address's host opens within the timeout; a
  // blocking probe for callers that want more than the device's view.
  static bool CanConnect(const std::string& url, int timeoutMs = 1500);

  // "0 B", "512 B", "1.5 KB", "12.3 MB", "2.0 GB" (1024 steps, the locale's
  // decimal separator).
  static std::string FormatBytes(std::uint64_t bytes);

  // Turns what the threads reported into events.
  void Poll();
  void Update() override { Poll(); }
  void OnDestroy() override;

 private:
  struct Worker {
    std::shared_ptr<radio_detail::StreamSession> session;
    std::thread network;
    std::thread decoder;
  };
  void HandleMessages();
  void TrackAudio();
  void Fail(const std::string& message);
  // Whether the last window of play brought too few bytes (and says so).
  bool TooSlow();
  void EndPlayback();
  void ReapWorkers(bool all);

  AudioEngine& engine_;
  std::shared_ptr<radio_detail::StreamSession> session_;
  std::unique_ptr<AudioStream> stream_;
  std::vector<Worker> workers_;
  RadioStation current_;
  std::string lastError_;
  float volume_ = 1.0f;
  bool playbackStarted_ = false;
  bool failed_ = false;  // this playback reported an error
  std::chrono::steady_clock::time_point windowStart_;
  std::uint64_t windowBytes_ = 0;
  bool audioPlaying_ = false;
  int sampleRate_ = 0;
  std::int64_t playedFrames_ = 0;
  float playTime_ = 0;
};

}  // namespace orv
