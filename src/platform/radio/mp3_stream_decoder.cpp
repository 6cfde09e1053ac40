#include "platform/radio/mp3_stream_decoder.h"

#include <mpg123.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/radio/pcm_sink.h"
#include "platform/radio/stream_session.h"

namespace orv::radio_detail {

namespace {

constexpr size_t kGiveUpBytes = 256 * 1024;

struct HandleDeleter {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};

}  // namespace

std::string Mp3StreamDecoder::Run(StreamSession& session, PcmSink& sink,
                                  std::span<const std::uint8_t> head) {
  // Needed by libmpg123 before 1.27 and harmless after.
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });

  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleDeleter> mh(mpg123_new(nullptr, &err));
  if (!mh) return std::string("mp3 decoder: ") + mpg123_plain_strerror(err);
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Signed 16-bit at whatever rate and channel count the stream has; the sink
  // shapes it for the audio stream.
  mpg123_format_none(mh.get());
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(mh.get()) != MPG123_OK)
    return std::string("mp3 decoder: ") + mpg123_strerror(mh.get());

  long rate = 0;
  int channels = 0;
  std::vector<std::uint8_t> in(16 * 1024);
  std::vector<unsigned char> out(32 * 1024);
  std::span<const std::uint8_t> chunk = head;
  size_t fed = 0;
  for (;;) {
    fed += chunk.size();
    // An answer that is not MP3 at all (a web page, another codec) never
    // yields a frame; give up instead of listening to silence.
    if (!sink.started() && fed > kGiveUpBytes) return "no MP3 audio found in the stream";
    if (!chunk.empty() && mpg123_feed(mh.get(), chunk.data(), chunk.size()) != MPG123_OK)
      return std::string("mp3 decoder: ") + mpg123_strerror(mh.get());
    for (;;) {
      size_t done = 0;
      int r = mpg123_read(mh.get(), out.data(), out.size(), &done);
      if (r == MPG123_NEW_FORMAT) {
        int encoding = 0;
        mpg123_getformat(mh.get(), &rate, &channels, &encoding);
        continue;
      }
      if (done > 0 && channels > 0) {
        size_t frames = done / (sizeof(std::int16_t) * static_cast<size_t>(channels));
        if (!sink.Write(reinterpret_cast<const std::int16_t*>(out.data()), frames, channels,
                        static_cast<int>(rate)))
          return {};
      }
      if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;
      if (r == MPG123_ERR) return std::string("mp3 decoder: ") + mpg123_strerror(mh.get());
    }
    if (session.stopRequested()) return {};
    size_t n = session.pipe().Read(in);
    if (n == 0) return {};
    chunk = std::span<const std::uint8_t>(in.data(), n);
  }
}

}  // namespace orv::radio_detail
