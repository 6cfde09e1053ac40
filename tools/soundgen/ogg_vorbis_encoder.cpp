/*
 * Encodes samples into a complete Ogg Vorbis file held in memory. Audio goes in chunks through
 * libvorbis analysis to become blocks, then packets, which libogg gathers into pages that are
 * appended to the output. The three header packets go first, and a zero-length write ends the
 * audio.
 */
#include "ogg_vorbis_encoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <stdexcept>

namespace orv::soundgen {
namespace {

// Copies at once, since the page points into memory owned by the ogg stream, which later calls may
// reuse.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(std::span<const float> interleaved, int channels, int rate,
                                     float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder refused the format");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "orvane soundgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x4f52564e);  // fixed serial: the same file on every run

  std::vector<uint8_t> out;
  ogg_packet header, commentPacket, codePacket;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codePacket);
  // Flushing forces the headers out now, so that audio starts on a fresh page, as Vorbis in Ogg
  // requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  const size_t chunk = 4096;
  bool eos = false;
  for (size_t at = 0; !eos;) {
    // For 10000 frames, n runs 4096, 4096, 1808, then 0, which signals the end.
    size_t n = std::min(chunk, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      // libvorbis wants one array per channel, so the loop splits the interleaved frames.
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) {
          buffer[c][i] = interleaved[(at + i) * static_cast<size_t>(channels) + c];
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // Ends the loop even if no page carried the end mark; otherwise it would keep passing
    // zero-length writes.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
      eos = true;
    }
  }
  // Teardown runs in reverse order of setup, with info last because the dsp state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace orv::soundgen
