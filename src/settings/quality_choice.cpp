#include "settings/quality_choice.h"

#include "platform/scene_render/render_system.h"

namespace orv {

int QualityChoice::Normalized(int stored) {
  return stored == kMedium || stored == kLow ? stored : kHigh;
}

int QualityChoice::RendererLevel(int stored) { return 2 - Normalized(stored); }

void QualityChoice::Apply(int stored) { QualitySettings::SetLevel(RendererLevel(stored)); }

}  // namespace orv
