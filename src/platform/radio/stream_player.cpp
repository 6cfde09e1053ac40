#include "platform/radio/stream_player.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/audio/audio_stream.h"
#include "platform/audio/pcm_queue.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/format.h"
#include "platform/radio/http_stream_reader.h"
#include "platform/radio/mp3_stream_decoder.h"
#include "platform/radio/ogg_stream_decoder.h"
#include "platform/radio/pcm_sink.h"
#include "platform/radio/stream_session.h"

namespace orv {

using radio_detail::StreamMessage;
using radio_detail::StreamSession;

namespace {

enum class Codec { Mp3, Ogg, Unsupported };

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The first bytes decide when they are conclusive; otherwise the server's
// content type; an untyped stream is tried as MP3, the common case.
Codec Sniff(std::span<const std::uint8_t> head, const std::string& contentType) {
  auto starts = [&](const char* magic) {
    size_t n = std::char_traits<char>::length(magic);
    return head.size() >= n && std::equal(magic, magic + n, head.begin());
  };
  if (starts("OggS")) return Codec::Ogg;
  if (starts("ID3") || (head.size() >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0))
    return Codec::Mp3;
  std::string type = Lower(contentType);
  if (type.find("ogg") != std::string::npos || type.find("vorbis") != std::string::npos)
    return Codec::Ogg;
  if (type.find("mpeg") != std::string::npos || type.find("mp3") != std::string::npos ||
      type.empty() || type.find("octet-stream") != std::string::npos)
    return Codec::Mp3;
  return Codec::Unsupported;
}

void DecodeThread(std::shared_ptr<StreamSession> s) {
  radio_detail::PcmSink sink(*s);
  std::vector<std::uint8_t> head(4);
  size_t got = 0;
  while (got < head.size()) {
    size_t n = s->pipe().Read(std::span<std::uint8_t>(head.data() + got, head.size() - got));
    if (n == 0) break;
    got += n;
  }
  head.resize(got);

  std::string error;
  if (got == 0) {
    if (!s->networkFailed.load()) error = "the station sent no audio";
  } else {
    switch (Sniff(head, s->contentType())) {
      case Codec::Ogg:
        error = radio_detail::OggStreamDecoder::Run(*s, sink, head);
        break;
      case Codec::Mp3:
        error = radio_detail::Mp3StreamDecoder::Run(*s, sink, head);
        break;
      case Codec::Unsupported:
        error = "unsupported stream format: " + s->contentType();
        break;
    }
  }
  if (!error.empty() && !s->stopRequested()) {
    s->Post({StreamMessage::Kind::Error, 0, 0, error});
    s->pipe().Abort();  // the network has nothing left to feed
  }
  sink.Finish();
  s->decoderDone.store(true);
}

void NetworkThread(std::shared_ptr<StreamSession> s) {
  radio_detail::HttpStreamReader::Run(*s);
  s->networkDone.store(true);
}

}  // namespace

StreamPlayer::StreamPlayer(AudioEngine& engine) : engine_(engine) {
  radio_detail::HttpStreamReader::GlobalInit();
}

StreamPlayer::~StreamPlayer() {
  if (session_) session_->RequestStop();
  ReapWorkers(true);
}

void StreamPlayer::OnDestroy() {
  // Handlers are gone with the owner; end quietly.
  if (session_) session_->RequestStop();
  session_.reset();
  stream_.reset();
  ReapWorkers(true);
}

void StreamPlayer::Play() {
  if (stations.empty()) {
    lastError_ = "no radio station to play";
    Debug::LogWarning("Radio: " + lastError_);
    OnError.Raise(current_, lastError_);
    return;
  }
  int n = static_cast<int>(stations.size());
  stationIndex = ((stationIndex % n) + n) % n;
  Play(stations[static_cast<size_t>(stationIndex)]);
}

void StreamPlayer::Play(const RadioStation& station) {
  Stop();
  current_ = station;
  current_.totalDataSize = 0;
  failed_ = false;
  playTime_ = 0;
  playedFrames_ = 0;
  sampleRate_ = 0;
  Debug::Log("Radio: playing " + station.name);
  session_ = std::make_shared<StreamSession>(station.url);
  Worker w;
  w.session = session_;
  w.network = std::thread(NetworkThread, session_);
  w.decoder = std::thread(DecodeThread, session_);
  workers_.push_back(std::move(w));
}

void StreamPlayer::Stop() {
  if (!session_) return;
  EndPlayback();
}

void StreamPlayer::EndPlayback() {
  session_->RequestStop();
  current_.totalDataSize = session_->receivedBytes.load();
  session_.reset();
  if (stream_) stream_->Stop();
  stream_.reset();
  bool hadAudio = audioPlaying_;
  bool hadPlayback = playbackStarted_;
  audioPlaying_ = false;
  playbackStarted_ = false;
  if (hadAudio) OnAudioEnd.Raise();
  if (hadPlayback) OnPlaybackEnd.Raise(current_);
}

void StreamPlayer::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (stream_) stream_->SetVolume(volume_);
}

bool StreamPlayer::isInternetReachable() const {
  return Application::internetReachability() != NetworkReachability::NotReachable;
}

bool StreamPlayer::CanConnect(const std::string& url, int timeoutMs) {
  radio_detail::HttpStreamReader::GlobalInit();
  return radio_detail::HttpStreamReader::CanConnect(url, timeoutMs);
}

std::string StreamPlayer::FormatBytes(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  double v = static_cast<double>(bytes) / 1024.0;
  size_t unit = 0;
  while (v >= 1024.0 && unit + 1 < std::size(kUnits)) {
    v /= 1024.0;
    ++unit;
  }
  return Format::Fixed(v, 1) + " " + kUnits[unit];
}

void StreamPlayer::Poll() {
  ReapWorkers(false);
  if (!session_) return;
  HandleMessages();
  if (!session_) return;  // a handler stopped the player
  current_.totalDataSize = session_->receivedBytes.load();
  TrackAudio();
  if (!session_) return;
  if (TooSlow()) {
    if (session_) EndPlayback();  // an error handler may have stopped it already
    return;
  }
  bool threadsDone = session_->networkDone.load() && session_->decoderDone.load();
  if (threadsDone && (!stream_ || !stream_->IsPlaying())) {
    // A station that hangs up before a single sound is a failure, not a quiet end.
    if (!failed_ && session_->framesPushed.load() == 0)
      Fail("the station ended the stream before any sound arrived");
    if (session_) EndPlayback();
  }
}

bool StreamPlayer::TooSlow() {
  if (!playbackStarted_ || slowWindowSeconds <= 0) return false;
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - windowStart_).count();
  if (elapsed < slowWindowSeconds) return false;
  const std::uint64_t got = current_.totalDataSize - windowBytes_;
  windowStart_ = now;
  windowBytes_ = current_.totalDataSize;
  if (static_cast<double>(got) >= static_cast<double>(minBytesPerSecond) * elapsed) return false;
  Fail("the station is too slow to play: " + FormatBytes(static_cast<std::uint64_t>(
                                                 static_cast<double>(got) / elapsed)) +
       "/s, under " + FormatBytes(minBytesPerSecond) + "/s");
  return true;
}

void StreamPlayer::Fail(const std::string& message) {
  failed_ = true;
  lastError_ = message;
  Debug::LogWarning("Radio: " + current_.name + ": " + message);
  OnError.Raise(current_, lastError_);
}

void StreamPlayer::HandleMessages() {
  std::shared_ptr<StreamSession> s = session_;
  for (StreamMessage& m : s->TakeMessages()) {
    if (session_ != s) return;  // stopped or restarted from a handler
    switch (m.kind) {
      case StreamMessage::Kind::Connected:
        if (!playbackStarted_) {
          playbackStarted_ = true;
          windowStart_ = std::chrono::steady_clock::now();
          windowBytes_ = session_->receivedBytes.load();
          OnPlaybackStart.Raise(current_);
        }
        break;
      case StreamMessage::Kind::Format: {
        AudioStreamFormat f;
        f.channels = m.channels;
        f.sampleRate = m.sampleRate;
        f.queueCapacityFrames = static_cast<size_t>(m.sampleRate) * 2;
        stream_ = std::make_unique<AudioStream>(engine_, f);
        stream_->SetVolume(volume_);
        stream_->Play();
        sampleRate_ = m.sampleRate;
        s->ProvideQueue(stream_->queue());
        OnProviderReady.Raise();
        break;
      }
      case StreamMessage::Kind::Error:
        Fail(m.text);
        break;
    }
  }
}

std::size_t StreamPlayer::bufferedFrames() const {
  return stream_ ? stream_->queue()->queuedFrames() : 0;
}

void StreamPlayer::TrackAudio() {
  if (!stream_ || sampleRate_ <= 0) return;
  // What left the queue has gone to the mixer: that is the play position.
  auto queued = static_cast<std::int64_t>(stream_->queue()->queuedFrames());
  auto pushed = static_cast<std::int64_t>(session_->framesPushed.load());
  playedFrames_ = std::max(playedFrames_, pushed - queued);
  bool playing = stream_->IsPlaying();
  if (playing && playedFrames_ > 0 && !audioPlaying_) {
    audioPlaying_ = true;
    OnAudioStart.Raise();
    if (!session_) return;
  }
  if (audioPlaying_) {
    float t = static_cast<float>(static_cast<double>(playedFrames_) / sampleRate_);
    if (t != playTime_) {
      playTime_ = t;
      OnPlayTimeUpdate.Raise(current_, t);
      if (!session_) return;
    }
    if (!playing) {
      audioPlaying_ = false;
      OnAudioEnd.Raise();
    }
  }
}

void StreamPlayer::ReapWorkers(bool all) {
  for (auto it = workers_.begin(); it != workers_.end();) {
    bool done = it->session->networkDone.load() && it->session->decoderDone.load();
    if (!all && !done) {
      ++it;
      continue;
    }
    if (it->network.joinable()) it->network.join();
    if (it->decoder.joinable()) it->decoder.join();
    it = workers_.erase(it);
  }
}

}  // namespace orv
