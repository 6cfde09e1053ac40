#pragma once
// Encoders for the radio tests' streams: a sine tone as MP3 (libmp3lame) and
// as Ogg Vorbis (libvorbisenc), so a test can tell the decoded pitch.
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace orv::radiotest {

inline std::vector<std::int16_t> Sine(double hz, double seconds, int rate, int channels) {
  auto frames = static_cast<size_t>(seconds * rate);
  std::vector<std::int16_t> pcm(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    auto v = static_cast<std::int16_t>(
        12000 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    for (int c = 0; c < channels; ++c) pcm[i * static_cast<size_t>(channels) + c] = v;
  }
  return pcm;
}

inline std::vector<std::uint8_t> EncodeMp3(const std::vector<std::int16_t>& pcm, int rate,
                                           int channels) {
  lame_t l = lame_init();
  lame_set_in_samplerate(l, rate);
  lame_set_out_samplerate(l, rate);
  lame_set_num_channels(l, channels);
  lame_set_mode(l, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(l, 96);
  lame_set_quality(l, 7);
  lame_set_bWriteVbrTag(l, 0);
  if (lame_init_params(l) < 0) throw std::runtime_error("lame: bad parameters");
  const int frames = static_cast<int>(pcm.size() / static_cast<size_t>(channels));
  std::vector<std::uint8_t> out(static_cast<size_t>(frames) * 5 / 4 + 7200 + 8192);
  int n = 0;
  if (channels == 2) {
    n = lame_encode_buffer_interleaved(l, const_cast<short*>(pcm.data()), frames, out.data(),
                                       static_cast<int>(out.size()));
  } else {
    n = lame_encode_buffer(l, pcm.data(), pcm.data(), frames, out.data(),
                           static_cast<int>(out.size()));
  }
  if (n < 0) throw std::runtime_error("lame: encoding failed");
  int m = lame_encode_flush(l, out.data() + n, static_cast<int>(out.size()) - n);
  lame_close(l);
  out.resize(static_cast<size_t>(n + std::max(m, 0)));
  return out;
}

// One complete logical Ogg stream; different serials make links of a chain.
inline std::vector<std::uint8_t> EncodeOgg(const std::vector<std::int16_t>& pcm, int rate,
                                           int channels, int serial) {
  std::vector<std::uint8_t> out;
  auto page = [&out](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.2f) != 0)
    throw std::runtime_error("vorbisenc: bad parameters");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) page(og);

  const size_t frames = pcm.size() / static_cast<size_t>(channels);
  auto drain = [&] {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) page(og);
      }
    }
  };
  for (size_t at = 0; at < frames; at += 1024) {
    size_t n = std::min<size_t>(1024, frames - at);
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buf[c][i] = pcm[(at + i) * static_cast<size_t>(channels) + c] / 32768.0f;
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) page(og);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace orv::radiotest
