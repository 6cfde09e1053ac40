#pragma once
// The gift panel's content: the four link buttons with their ticks.
#include "platform/ui/rect_transform.h"

namespace orv::menu_layout {

void BuildGiftPanel(RectTransform* panel);
void RegisterGiftOps();

}  // namespace orv::menu_layout
