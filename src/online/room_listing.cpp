#include "online/room_listing.h"

#include "online/multi_ui.h"

namespace orv {

void RoomListing::Initialize(const std::string& name, uint8_t currentPlayers, uint8_t maxPlayers,
                             int index, bool isLocked) {
  roomName = name;
  if (Text* t = roomNameText.get()) t->text = name;
  if (Text* t = playerCountText.get())
    t->text = std::to_string(currentPlayers) + " / " + std::to_string(maxPlayers);
  if (Text* t = indexText.get()) t->text = "#" + std::to_string(index);
  const bool full = currentPlayers >= maxPlayers;
  if (Image* c = colorImage.get()) c->color = full ? kFullColor : kFreeColor;
  if (Button* b = joinButton.get()) b->interactable = !full;
  locked = isLocked;
  if (Image* l = lockImage.get()) l->gameObject()->SetActive(isLocked);
}

void RoomListing::Join() {
  MultiUI* lobby = MultiUI::instance.get();
  if (!lobby) return;
  if (locked)
    lobby->ShowPasswordPop(roomName);
  else
    lobby->JoinOpenRoom(roomName);
}

}  // namespace orv
