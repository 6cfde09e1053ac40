#pragma once
// Marks an object of the skill panel; no data, no behaviour.
#include "platform/core/component.h"

namespace orv {

class SkillLevel : public Component {};

}  // namespace orv
