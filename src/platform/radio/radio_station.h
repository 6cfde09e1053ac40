#pragma once
// One internet radio station: what the player shows and where it streams from.
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct RadioStation {
  std::string name;
  std::string url;  // http:// or https://, an MP3 or Ogg Vorbis stream
  // Bytes received from it since its playback last started.
  std::uint64_t totalDataSize = 0;

  // Reads a JSON array of {"name": ..., "url": ...}. Entries without a name or
  // with an address that is not http(s) are skipped with a log line; text
  // that is not such an array gives an empty list, also logged.
  static std::vector<RadioStation> ListFromJson(const std::string& json);
};

}  // namespace orv
