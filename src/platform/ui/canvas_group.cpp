#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

namespace orv {

float EffectiveGroupAlpha(const GameObject* go) {
  float a = 1;
  for (const GameObject* g = go; g; g = g->parent())
    if (auto* cg = g->GetComponent<CanvasGroup>()) a *= cg->alpha;
  return a;
}

bool GroupsAllowInteraction(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent())
    if (auto* cg = g->GetComponent<CanvasGroup>())
      if (!cg->interactable) return false;
  return true;
}

bool GroupsBlockRaycasts(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent())
    if (auto* cg = g->GetComponent<CanvasGroup>())
      if (!cg->blocksRaycasts) return false;
  return true;
}

}  // namespace orv
