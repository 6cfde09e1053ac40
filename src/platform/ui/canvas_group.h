#pragma once
// Fades and locks a whole UI subtree: alpha multiplies into every graphic
// below, and interaction or raycasts can be switched off for all of it.
#include "platform/core/component.h"

namespace orv {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Product of the CanvasGroup alphas from the object up to its canvas.
float EffectiveGroupAlpha(const GameObject* go);
bool GroupsAllowInteraction(const GameObject* go);
bool GroupsBlockRaycasts(const GameObject* go);

}  // namespace orv
