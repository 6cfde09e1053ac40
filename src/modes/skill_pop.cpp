#include "modes/skill_pop.h"

#include <algorithm>

#include "core/save_manager.h"
#include "core/utils.h"
#include "modes/skill_data.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"
#include "settings/localize.h"

namespace orv {

namespace {
constexpr float kCardSeconds = 1.0f, kOkDelay = 2.0f, kStarSeconds = 0.6f;
}

int SkillPop::PaidLevel() { return PlayerPrefs::GetInt(kPaidKey, -1); }

bool SkillPop::AnnounceIfNew(SkillPop* pop) {
  SaveManager* save = SaveManager::instance.get();
  const SkillData& data = SkillData::Get();
  if (!pop || !save || static_cast<int>(data.skillLevels.size()) != SkillData::kLevels)
    return false;
  const int reached = data.ReachedLevel(*save);
  const int paid = PaidLevel();
  if (reached <= paid) return false;
  int reward = 0;
  for (int i = std::max(0, paid + 1); i <= reached; ++i)
    reward += data.skillLevels[static_cast<size_t>(i)].reward;
  pop->newSkill = reached;
  pop->rewardAmount = reward;
  pop->gameObject()->SetActive(true);
  return true;
}

void SkillPop::Start() {
  Utils::AlphaRect(background, 0.95f);
  for (RectTransform* r : {infoImg.get(), okBtn.get()}) {
    if (!r) continue;
    r->transform().SetLocalScale({0, 0, 0});
    Tween::Scale(r->gameObject(), {1, 1, 1}, kCardSeconds)
        .SetEase(Ease::OutQuint)
        .SetDelay(r == okBtn.get() ? kOkDelay : 0);
  }
  if (Text* t = newSkillText.get()) {
    const Skill* s =
        newSkill >= 0 && newSkill < static_cast<int>(SkillData::Get().skillLevels.size())
            ? &SkillData::Get().skillLevels[static_cast<size_t>(newSkill)]
            : nullptr;
    t->text = Localize(SkillData::NameKey(newSkill), s ? s->skillName : "");
    t->color = SkillData::NameColor(newSkill);
  }
  if (Text* t = rewardText.get()) t->text = Format::N0(rewardAmount);
  // Paid and marked together: the reward of a level comes once.
  if (SaveManager* save = SaveManager::instance.get()) {
    save->SetPlayerMoney(save->PlayerMoney() + rewardAmount);
    save->SaveGameData();
  }
  PlayerPrefs::SetInt(kPaidKey, std::max(PaidLevel(), newSkill));
  PlayerPrefs::Save();
  // Three reveal orders were authored; they all reveal the same way.
  Random::Range(0, 3);
  StartCoroutine(RevealStars());
}

Routine SkillPop::RevealStars() {
  for (size_t i = 1; i < stars.size() && i <= 9; ++i) {
    co_await WaitForSeconds(kStarEvery);
    RectTransform* star = stars[i].get();
    if (!star) continue;
    star->gameObject()->SetActive(true);
    star->transform().SetLocalScale({0, 0, 0});
    Tween::Scale(star->gameObject(), {1, 1, 1}, kStarSeconds);
  }
}

void SkillPop::Close() {
  if (RectTransform* b = background.get()) Utils::AlphaRectOff(b);
  gameObject()->SetActive(false);
}

void SkillPop::RegisterOps() { Ops::Method<SkillPop>("SkillPop.Close", &SkillPop::Close); }

}  // namespace orv
