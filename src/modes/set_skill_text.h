#pragma once
// One counter line of the skill ladder: "reached/asked" for one mode, the
// reached figure capped at what is asked.
#include "core/enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace orv {

class SetSkillText : public Component {
 public:
  Enums::LevelTypes levelType = Enums::LevelTypes::Parking;
  int maxRate = 1;
  int currentLevel = 0;
  Ref<Text> text;  // its own text when not set

  void OnEnable() override;
};

}  // namespace orv
