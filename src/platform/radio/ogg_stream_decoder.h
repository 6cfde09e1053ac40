#pragma once
// Decodes an Ogg Vorbis byte stream from the session's pipe with
// libvorbisfile, unseekable, following chained streams (a station that
// starts a new logical stream per song). Internal to platform/radio.
#include <cstdint>
#include <span>
#include <string>

namespace orv::radio_detail {

class PcmSink;
class StreamSession;

class OggStreamDecoder {
 public:
  // Same contract as Mp3StreamDecoder::Run.
  static std::string Run(StreamSession& session, PcmSink& sink, std::span<const std::uint8_t> head);
};

}  // namespace orv::radio_detail
