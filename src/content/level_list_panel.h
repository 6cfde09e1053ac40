#pragma once
// The menu's level lists of parking, drift, slalom and stunt: one button per
// level of the catalogue, locked beyond the level reached, ticked below it,
// showing its reward. "LevelList.Open"/"Close" work the parking list,
// "LevelList.OpenDrift"/"CloseDrift" the drift one, "LevelList.OpenSlalom"/
// "CloseSlalom" the slalom one, "LevelList.OpenStunt"/"CloseStunt" the stunt one.
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace orv {

class UIManager;

class LevelListPanel : public Component {
 public:
  RectTransform* panel = nullptr;
  int mode = 1;  // the scene index of the mode whose levels it lists
  void Open();
  void Close();
  // Locks, ticks and rewards from the saved progress.
  void Refresh();
  static void RegisterOps();
};

namespace menu_layout {
// Builds the panels (hidden) and the "Levels" buttons on the mode cards.
void BuildLevelList(GameObject* canvas, UIManager& ui);
}  // namespace menu_layout

}  // namespace orv
