#include "decals/select_view_ui.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace orv {

void SelectViewUI::OnEnable() { selectViewUIList.push_back(this); }
void SelectViewUI::OnDisable() { std::erase(selectViewUIList, this); }

void SelectViewUI::Start() {
  if (!button) return;
  std::string mine = id;
  button->onClick.AddListener([mine] { SelectID(mine); });
}

void SelectViewUI::SelectID(const std::string& newID) {
  const std::vector<SelectViewUI*> list = selectViewUIList;
  for (SelectViewUI* v : list) v->Select(v->id == newID);
}

void SelectViewUI::Select(bool selected) {
  if (selectedView) selectedView->SetActive(selected);
  if (notSelectedView) notSelectedView->SetActive(!selected);
}

}  // namespace orv
