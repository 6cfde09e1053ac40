#include "platform/net/enet_init.h"

#include <enet/enet.h>

#include <mutex>

#include "platform/core/debug.h"

namespace orv::net {

void EnsureEnet() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() != 0) Debug::LogError("net: enet_initialize failed");
  });
}

}  // namespace orv::net
