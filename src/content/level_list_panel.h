#pragma once
// The menu's parking level list: one button per level of the catalogue,
// locked beyond the level reached, ticked below it, showing its reward.
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace orv {

class UIManager;

class LevelListPanel : public Component {
 public:
  RectTransform* panel = nullptr;
  void Open();
  void Close();
  // Locks, ticks and rewards from the saved progress.
  void Refresh();
  static void RegisterOps();
};

namespace menu_layout {
// Builds the panel (hidden) and the "Levels" button on the parking card.
void BuildLevelList(GameObject* canvas, UIManager& ui);
}  // namespace menu_layout

}  // namespace orv
