#pragma once
// Frees the assets nothing refers to whenever the device runs low on memory.
#include "platform/core/component.h"

namespace orv {

class LowMemoryTrigger : public Component {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnLowMemory();
  bool subscribed_ = false;
};

}  // namespace orv
