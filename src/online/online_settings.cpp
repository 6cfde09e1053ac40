#include "online/online_settings.h"

#include <sstream>

#ifndef ORV_RESERVED_NICKNAMES
#define ORV_RESERVED_NICKNAMES "admin,moderator,orvane,support,system,server"
#endif

namespace orv {

const std::vector<std::string>& OnlineSettings::ReservedNicknames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    std::stringstream in(ORV_RESERVED_NICKNAMES);
    for (std::string name; std::getline(in, name, ',');)
      if (!name.empty()) out.push_back(name);
    return out;
  }();
  return names;
}

}  // namespace orv
