#pragma once
// Build settings of online play (CMake cache values): the nicknames no
// player may take. The application id and game version are the room
// service's (NetworkSettings).
#include <string>
#include <vector>

namespace orv {

struct OnlineSettings {
  // Lower-case; ORV_RESERVED_NICKNAMES, comma separated.
  static const std::vector<std::string>& ReservedNicknames();
};

}  // namespace orv
