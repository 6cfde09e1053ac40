#pragma once
// Decodes an MP3 byte stream from the session's pipe with libmpg123 (feed
// mode: no seeking, resyncs over damaged frames). Internal to platform/radio.
#include <cstdint>
#include <span>
#include <string>

namespace orv::radio_detail {

class PcmSink;
class StreamSession;

class Mp3StreamDecoder {
 public:
  // Runs until the pipe ends or the session stops. `head` are bytes already
  // taken from the pipe. Returns an error text, empty when all went well.
  static std::string Run(StreamSession& session, PcmSink& sink, std::span<const std::uint8_t> head);
};

}  // namespace orv::radio_detail
