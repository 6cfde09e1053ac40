#pragma once
// The announcement of a new skill level: the dimmed background, the info
// card and its OK button scaling in, the level's name and reward, the stars
// revealed one by one, and the reward paid when it starts. Paying also
// records the level as paid (preferences key "skillPaid"), so a level's
// reward comes once however often the menu is entered.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orv {

class SkillPop : public Component {
 public:
  static constexpr const char* kPaidKey = "skillPaid";
  static constexpr float kStarEvery = 0.4f;

  int newSkill = 0;
  int rewardAmount = 0;
  Ref<Text> titleText, newSkillText, rewardText;
  Ref<RectTransform> background, infoImg, okBtn;
  std::vector<Ref<RectTransform>> stars;

  void Start() override;
  void Close();

  // The highest level whose reward was paid; -1 before any.
  static int PaidLevel();
  // Shows `pop` for the highest level reached when its reward has not been
  // paid yet, with the rewards of every unpaid level up to it; false when
  // there is nothing new.
  static bool AnnounceIfNew(SkillPop* pop);
  static void RegisterOps();

 private:
  Routine RevealStars();
};

}  // namespace orv
