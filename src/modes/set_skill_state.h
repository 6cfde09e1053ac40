#pragma once
// One row of the skill ladder. Only the master row changes: once parking and
// drift both reach 150 it shows its tick instead of its lock, info and bonus.
#include "modes/skill_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orv {

class SetSkillState : public Component {
 public:
  static constexpr int kMasterCounter = 150;

  SkillData skillData;
  int skillIndex = 0;
  Ref<GameObject> bonusObj, tickObj, lockObj;
  Ref<Text> infoText, firstText, secondText, rewardText;
  Ref<Image> firstImg, secondImg;

  void OnEnable() override;
};

}  // namespace orv
