#pragma once
// One-of-many highlighting: every enabled SelectViewUI shows its selected view
// when its id is the one chosen and its not-selected view otherwise.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Button;

class SelectViewUI : public Component {
 public:
  static inline std::vector<SelectViewUI*> selectViewUIList;

  std::string id;
  Ref<Button> button;
  Ref<GameObject> notSelectedView, selectedView;

  static void SelectID(const std::string& newID);
  void Select(bool selected);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

}  // namespace orv
