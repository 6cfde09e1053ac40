#pragma once
// The player's car look as custom player properties of the room service: the
// eight fitted entries of car 0, camber and suspensions, plate and window
// text when stored, and the compressed decal description when the garage
// holds decals. Built and published by the lobby each time it enters the
// lobby; read back by NetworkCustomization on every other client.
#include "platform/net/net_value.h"

namespace orv {

namespace net {
class NetworkClient;
}

struct AppearanceKeys {
  static constexpr const char* kSpoiler = "sp";
  static constexpr const char* kCarColor = "cc";
  static constexpr const char* kRim = "rm";
  static constexpr const char* kSticker = "st";
  static constexpr const char* kHood = "hd";
  static constexpr const char* kExhaust = "ex";
  static constexpr const char* kWindowColor = "wc";
  static constexpr const char* kGrill = "gr";
  static constexpr const char* kCamber = "c";
  static constexpr const char* kSuspensionFront = "sf";
  static constexpr const char* kSuspensionBack = "sb";
  static constexpr const char* kPlate = "p";
  static constexpr const char* kWindowText = "w";
  static constexpr const char* kDecals = "dc";
};

class AppearanceProperties {
 public:
  // The table from the live per-car record, the preferences and the decal
  // controller of the menu scene (when there is one).
  static net::Properties Build();
  // Sets Build() as the local player's properties; false when the client
  // refused them (not connected).
  static bool Publish(net::NetworkClient& client);
};

}  // namespace orv
