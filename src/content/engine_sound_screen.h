#pragma once
// The engine-sound screen of the garage: one synthesiser per pack under the
// screen's controller object, the pack buttons, the rev counter, the rev
// slider, the hold-to-rev button and the buy and rent controls.
#include "platform/core/game_object.h"

namespace orv {

class UIManager;

namespace menu_layout {
void BuildEngineSoundScreen(GameObject* controller, UIManager& ui);
void RegisterEngineSoundOps();
}  // namespace menu_layout

}  // namespace orv
