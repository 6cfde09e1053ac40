#include "platform/ui/ui_system.h"

#include "platform/ui/event_system.h"

namespace orv {

void UiSystem::Ensure() {
  // Never destroyed: the engine may still hold it while statics go away.
  static UiSystem* system = [] {
    auto* s = new UiSystem();
    Engine::AddSystem(s);
    return s;
  }();
  (void)system;
}

void UiSystem::AfterInput() { EventSystem::Process(); }

void UiSystem::OnEngineReset() { EventSystem::Reset(); }

}  // namespace orv
