#pragma once
// The gate sequence of a slalom course: only the gate at `current` is shown,
// so only it can be passed; passing it hides it and shows the next.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class SlalomManager : public Component {
 public:
  std::vector<Ref<GameObject>> flags;  // in passing order
  int current = 0;

  // Hides every gate but the first.
  void Start() override;
  // Hides the gate at `current`, moves on and shows the next, if any.
  void NextObject();
};

}  // namespace orv
