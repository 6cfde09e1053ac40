#pragma once
// One entry of the lobby's room list: index, name, player count, a colour
// that says whether there is room, a lock for password rooms and the join
// button. The password is never known here: the server checks it.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orv {

class RoomListing : public Component {
 public:
  static constexpr Color kFreeColor{0, 1, 0, 1};
  static constexpr Color kFullColor{1, 0, 0, 1};

  Ref<Text> indexText, roomNameText, playerCountText;
  Ref<Image> lockImage, colorImage;
  Ref<Button> joinButton;

  std::string roomName;
  bool locked = false;

  void Initialize(const std::string& name, uint8_t currentPlayers, uint8_t maxPlayers, int index,
                  bool isLocked);
  // Locked: asks the lobby for the password; otherwise joins at once.
  void Join();
};

}  // namespace orv
