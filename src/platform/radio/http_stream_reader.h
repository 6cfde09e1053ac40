#pragma once
// The network side of a radio stream: an HTTP or HTTPS GET through libcurl
// whose body goes into the session's pipe. Internal to platform/radio.
#include <string>

namespace orv::radio_detail {

class StreamSession;

class HttpStreamReader {
 public:
  // Once per process, on the main thread, before any stream starts.
  static void GlobalInit();
  // Runs the transfer until the server ends it, it fails or the session
  // stops; posts Connected and Error messages, closes the pipe at the end.
  static void Run(StreamSession& session);
  // Whether a TCP (and, for https, TLS) connection to the URL's host opens
  // within the timeout. Blocks the caller; nothing is requested.
  static bool CanConnect(const std::string& url, long timeoutMs);
};

}  // namespace orv::radio_detail
