#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/engine_internal.h"
#include "platform/core/game_object.h"

namespace orv {

Component::Component() { Engine::RegisterComponent(this); }

Component::~Component() {
  Engine::UnregisterComponent(this);
  Engine::RemoveFromUpdateLists(this);
  RoutineScheduler::StopAllOf(this);
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_->tag == t; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
  if (e) {
    if (!enabledCalled_) {
      enabledCalled_ = true;
      Engine::AddToUpdateLists(this);
      Engine::QueueStart(this);
      OnEnable();
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    Engine::RemoveFromUpdateLists(this);
    OnDisable();
  }
}

Coroutine Component::StartCoroutine(Routine r) {
  if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return {};
  return RoutineScheduler::Start(this, std::move(r));
}

void Component::StopCoroutine(Coroutine c) { RoutineScheduler::Stop(c.id()); }
void Component::StopAllCoroutines() { RoutineScheduler::StopAllOf(this); }

bool Coroutine::running() const { return id_ != 0 && RoutineScheduler::IsRunning(id_); }

}  // namespace orv
