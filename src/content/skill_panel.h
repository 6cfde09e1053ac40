#pragma once
// The menu's skill panel (the shown level, its progress bar and the ladder of
// eight levels with their counters and rewards) and the pop-up announcing a
// new skill level.
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace orv {

class UIManager;

namespace menu_layout {

// Fills the skill panel `panel` and the registry's skill fields.
void BuildSkillPanel(RectTransform* panel, UIManager& ui);
// The announcement pop-up over the whole canvas, and its trigger.
void BuildSkillPop(GameObject* canvas);

}  // namespace menu_layout
}  // namespace orv
