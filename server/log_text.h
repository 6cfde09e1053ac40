#pragma once
// Text a peer chose (nicknames, room names, versions, method names) as it
// may appear in a log line: quoted, with control bytes, quotes, backslashes
// and broken UTF-8 written as \xNN, and cut short, so no peer can forge a
// line or smuggle terminal escapes into the log.
#include <string>
#include <string_view>

namespace orv::server {

std::string LogText(std::string_view peerText);

}  // namespace orv::server
