#include "platform/radio/ogg_stream_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/radio/pcm_sink.h"
#include "platform/radio/stream_session.h"

namespace orv::radio_detail {

namespace {

struct Source {
  StreamSession* session;
  std::vector<std::uint8_t> head;
  size_t headAt = 0;
};

size_t ReadFn(void* ptr, size_t size, size_t count, void* datasource) {
  auto* src = static_cast<Source*>(datasource);
  size_t want = size * count;
  if (want == 0) return 0;
  auto* out = static_cast<std::uint8_t*>(ptr);
  if (src->headAt < src->head.size()) {
    size_t n = std::min(want, src->head.size() - src->headAt);
    std::memcpy(out, src->head.data() + src->headAt, n);
    src->headAt += n;
    return n / size;
  }
  return src->session->pipe().Read(std::span<std::uint8_t>(out, want)) / size;
}

const char* OvError(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "the stream is not Ogg Vorbis";
    case OV_EBADHEADER:
      return "damaged Vorbis header";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EREAD:
      return "read error";
    default:
      return "damaged Ogg stream";
  }
}

}  // namespace

std::string OggStreamDecoder::Run(StreamSession& session, PcmSink& sink,
                                  std::span<const std::uint8_t> head) {
  Source src{&session, std::vector<std::uint8_t>(head.begin(), head.end())};
  // No seek or tell: vorbisfile then treats the source as a live stream.
  ov_callbacks callbacks{ReadFn, nullptr, nullptr, nullptr};
  OggVorbis_File vf;
  int r = ov_open_callbacks(&src, &vf, nullptr, 0, callbacks);
  if (r < 0) {
    if (session.stopRequested()) return {};
    return std::string("ogg decoder: ") + OvError(r);
  }

  std::string error;
  std::vector<char> out(16 * 1024);
  for (;;) {
    int section = 0;
    long n = ov_read(&vf, out.data(), static_cast<int>(out.size()), 0, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap or a lost page: go on past it
    if (n < 0) {
      if (!session.stopRequested())
        error = std::string("ogg decoder: ") + OvError(static_cast<int>(n));
      break;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels <= 0) continue;
    size_t frames =
        static_cast<size_t>(n) / (sizeof(std::int16_t) * static_cast<size_t>(info->channels));
    if (!sink.Write(reinterpret_cast<const std::int16_t*>(out.data()), frames, info->channels,
                    static_cast<int>(info->rate)))
      break;
  }
  ov_clear(&vf);
  return error;
}

}  // namespace orv::radio_detail
