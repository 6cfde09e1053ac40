#include "modes/skill_announcement.h"

#include "platform/core/prefs.h"

namespace orv {

void SkillAnnouncement::Start() {
  // The first-car marketplace comes first; nothing can be reached before it.
  if (!PlayerPrefs::HasKey("firstCar")) return;
  SkillPop::AnnounceIfNew(pop.get());
}

}  // namespace orv
