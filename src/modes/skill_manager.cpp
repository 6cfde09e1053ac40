#include "modes/skill_manager.h"

#include "core/save_manager.h"
#include "platform/core/format.h"
#include "settings/localize.h"

namespace orv {

void SkillManager::Start() {
  started_ = true;
  Show();
}

void SkillManager::OnEnable() {
  if (started_) Show();
}

void SkillManager::Show() {
  SaveManager* save = SaveManager::instance.get();
  if (!save || currentSkill < 0 || currentSkill > SkillData::kMaster ||
      static_cast<int>(skillData.skillLevels.size()) != SkillData::kLevels)
    return;
  float p = skillData.Progress(currentSkill, *save);
  // A completed level below master hands the panel on to the next one.
  while (p >= 1 && currentSkill < SkillData::kMaster) {
    ++currentSkill;
    p = skillData.Progress(currentSkill, *save);
  }
  if (p < 1) {
    if (Text* t = skillProcess.get()) t->text = Format::F0(p * 100);
    if (Image* f = skillFillImg.get()) f->fillAmount = p;
  } else {
    if (Text* t = skillProcess.get()) t->text = "100";
    if (Image* f = skillFillImg.get()) f->fillAmount = 1;
  }
  if (Text* name = skillLevelName.get()) {
    const char* key = SkillData::NameKey(currentSkill);
    name->text = Localize(key, skillData.skillLevels[static_cast<size_t>(currentSkill)].skillName);
    name->color = SkillData::NameColor(currentSkill);
  }
}

}  // namespace orv
