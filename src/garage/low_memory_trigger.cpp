#include "garage/low_memory_trigger.h"

#include "platform/core/application.h"

namespace orv {

void LowMemoryTrigger::Start() {
  Application::lowMemory().Add(this, &LowMemoryTrigger::OnLowMemory);
  subscribed_ = true;
}

void LowMemoryTrigger::OnDestroy() {
  if (subscribed_) Application::lowMemory().Remove(this, &LowMemoryTrigger::OnLowMemory);
  subscribed_ = false;
}

void LowMemoryTrigger::OnLowMemory() { Resources::UnloadUnusedAssets(); }

}  // namespace orv
