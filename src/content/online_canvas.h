#pragma once
// The menu's online panel: the lobby with its nickname, room list and
// create-room, enter-password, loading and error panels, driven by MultiUI;
// the lock over the online button; the room-list entry template.
#include "platform/core/game_object.h"

namespace orv {

class UIManager;

namespace online_canvas {

// Registers the "RoomListing" template and the lobby's operations.
void Register();
// Fills `ui.multiMenu` (built under `canvas`) with the lobby.
void BuildLobby(GameObject* canvas, UIManager& ui);
// The lock over the online button of the bottom bar and its pop-up's buttons.
void BuildLock(GameObject* onlineButton, UIManager& ui);

}  // namespace online_canvas
}  // namespace orv
