#pragma once
// The skill panel's headline: the progress toward the shown skill level as a
// percentage and a fill bar, and the level's name in its colour. When the
// progress toward a level below master reaches 1 the panel shows the next
// level instead; nothing of this is stored.
#include "modes/skill_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orv {

class SkillManager : public Component {
 public:
  SkillData skillData;
  int currentSkill = 0;  // the level whose progress shows; moves on past completed levels
  // Where the figures go (the menu's registry fills them).
  Ref<Text> skillProcess, skillLevelName;
  Ref<Image> skillFillImg;

  void Start() override;
  // Runs the display again (the panel does so each time it opens).
  void OnEnable() override;
  void Show();

 private:
  bool started_ = false;
};

}  // namespace orv
