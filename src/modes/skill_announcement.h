#pragma once
// On the menu's first frame: announces a newly reached skill level with its
// pop-up, once the player has a car to drive.
#include "modes/skill_pop.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class SkillAnnouncement : public Component {
 public:
  Ref<SkillPop> pop;
  void Start() override;
};

}  // namespace orv
