#include "modes/slalom_manager.h"

#include "platform/core/game_object.h"

namespace orv {

void SlalomManager::Start() {
  for (size_t i = 0; i < flags.size(); ++i)
    if (GameObject* go = flags[i].get()) go->SetActive(i == 0);
  current = 0;
}

void SlalomManager::NextObject() {
  auto at = [this](int i) -> GameObject* {
    return i >= 0 && i < static_cast<int>(flags.size()) ? flags[static_cast<size_t>(i)].get()
                                                        : nullptr;
  };
  if (GameObject* go = at(current)) go->SetActive(false);
  ++current;
  if (GameObject* go = at(current)) go->SetActive(true);
}

}  // namespace orv
