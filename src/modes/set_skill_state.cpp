#include "modes/set_skill_state.h"

#include "core/save_manager.h"
#include "platform/core/game_object.h"

namespace orv {

void SetSkillState::OnEnable() {
  if (skillIndex != SkillData::kMaster) return;
  SaveManager* save = SaveManager::instance.get();
  if (!save || save->UnlockedParking() < kMasterCounter || save->UnlockedDrift() < kMasterCounter)
    return;
  if (GameObject* t = tickObj.get()) t->SetActive(true);
  if (Text* info = infoText.get()) info->gameObject()->SetActive(false);
  if (GameObject* b = bonusObj.get()) b->SetActive(false);
  if (GameObject* l = lockObj.get()) l->SetActive(false);
}

}  // namespace orv
