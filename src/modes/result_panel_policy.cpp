#include "modes/result_panel_policy.h"

#include "platform/core/random.h"

namespace orv {

bool ResultPanelPolicy::Chance::Draw() const {
  if (draws <= 0) return false;
  if (draws == 1) return true;
  return Random::Range(0, draws) == 1;
}

ResultPanelPolicy ResultPanelPolicy::For(LevelMode mode) {
  switch (mode) {
    case LevelMode::Parking:
      // The failure ad is skipped while a continue offer shows; the manager decides that.
      return {0.8f, 0.8f, 0.8f, {0}, {1}};
    case LevelMode::Slalom:
      return {0.8f, 0.8f, 0.8f, {1}, {1}};
    case LevelMode::Drift:
      return {0.8f, 0.8f, 0.8f, {2}, {1}};
    case LevelMode::Stunt:
      return {0.9f, 0.9f, 0.7f, {3}, {2}};
  }
  return {};
}

}  // namespace orv
