#pragma once
// The garage's shop pieces: the catalogue list of each dressing kind panel
// (one button per entry, named with its entry number, with its price and lock
// icon), the buy button, and the buy and not-enough-money pop-ups.
#include "core/car_parts.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace orv {

class UIManager;

namespace customize_panels {

// The "Customize.Select..." operation of a dressing kind.
const char* SelectOp(CarParts kind);
// Adds the catalogue list of `kind` to its kind panel.
void BuildCatalogue(RectTransform* panel, CarParts kind);
// Binds the buy button and adds the controls of both pop-ups in `ui`.
void BuildShop(UIManager& ui);

}  // namespace customize_panels
}  // namespace orv
