#pragma once
// The menu scene (build index 0) and the pieces its builder is made of.
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace orv {

class UIManager;

// Registers the menu scene, its operations and the "save" dump member.
void RegisterMenuScene();
// The placeholder first-car screen, registered as the template "BuyFirstCar".
void RegisterFirstCarScreen();

namespace menu_layout {

// A rounded panel with a title, parked off-screen at `hiddenY` and switched
// off; the transitions slide it to y = 0.
RectTransform* TitledPanel(GameObject* parent, const std::string& name, const std::string& titleKey,
                           const std::string& title, Vector2 anchor, Vector2 pivot, Vector2 size,
                           float hiddenY);
// A large back button in the panel's top-left corner bound to an operation.
Button* BackButton(GameObject* panel, const std::string& op);
// Builds the big panels, the customisation panels and the pop-ups into `ui`.
void BuildPanels(GameObject* canvas, UIManager& ui);
void BuildCustomization(GameObject* canvas, UIManager& ui);
void BuildPopUps(GameObject* canvas, UIManager& ui);

}  // namespace menu_layout
}  // namespace orv
