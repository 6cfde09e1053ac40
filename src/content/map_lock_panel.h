#pragma once
// The menu's map locks: a lock over each map button of the mode panel, and
// the map pop-up's price line and its buy, rent and close buttons.
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace orv {

class UIManager;

namespace menu_layout {

// A lock laid over `mapButton` (same place and size), for map 0 (airport) or 1 (city).
void BuildMapLock(Button* mapButton, int map, const std::string& name);
// Completes ui.buyMapPopUp.
void BuildMapPopUp(UIManager& ui);
void RegisterMapLockOps();

}  // namespace menu_layout
}  // namespace orv
