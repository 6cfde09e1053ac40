#include "modes/set_skill_text.h"

#include <algorithm>

#include "core/save_manager.h"
#include "modes/skill_data.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"

namespace orv {

void SetSkillText::OnEnable() {
  if (!text) text = GetComponent<Text>();
  SaveManager* save = SaveManager::instance.get();
  const int counter = save ? SkillData::Counter(*save, levelType) : 0;
  currentLevel = std::min(maxRate, counter);
  if (Text* t = text.get()) t->text = Format::OutOf(currentLevel, maxRate);
}

}  // namespace orv
