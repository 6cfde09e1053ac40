#include "platform/audio/ogg_vorbis_codec.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace orv {
namespace {

struct MemoryFile {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

size_t ReadMem(void* out, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  size_t want = size * count;
  size_t left = f->bytes.size() - f->pos;
  size_t n = want < left ? want : left;
  std::memcpy(out, f->bytes.data() + f->pos, n);
  f->pos += n;
  return size ? n / size : 0;
}

int SeekMem(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                          : static_cast<ogg_int64_t>(f->bytes.size());
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(f->bytes.size())) return -1;
  f->pos = static_cast<size_t>(to);
  return 0;
}

long TellMem(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

}  // namespace

std::optional<PcmData> DecodeOggVorbis(std::span<const uint8_t> bytes, std::string* error) {
  MemoryFile file{bytes, 0};
  ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
  OggVorbis_File vf;
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
    if (error) *error = "not an Ogg Vorbis stream";
    return std::nullopt;
  }
  vorbis_info* info = ov_info(&vf, -1);
  if (!info || (info->channels != 1 && info->channels != 2)) {
    ov_clear(&vf);
    if (error) *error = "only mono and stereo are supported";
    return std::nullopt;
  }
  PcmData pcm;
  pcm.channels = info->channels;
  pcm.sampleRate = static_cast<int>(info->rate);
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0) pcm.samples.reserve(static_cast<size_t>(total) * pcm.channels);

  char buffer[8192];
  int section = 0;
  for (;;) {
    long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data: keep what follows
    if (n < 0) {
      ov_clear(&vf);
      if (error) *error = "corrupt Ogg Vorbis data";
      return std::nullopt;
    }
    size_t values = static_cast<size_t>(n) / 2;
    size_t at = pcm.samples.size();
    pcm.samples.resize(at + values);
    std::memcpy(pcm.samples.data() + at, buffer, values * 2);
  }
  ov_clear(&vf);
  pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % pcm.channels);
  return pcm;
}

}  // namespace orv
