#pragma once
// The frame loop and frame time.
//
// One frame: input -> input dispatch (UI) -> fixed steps (zero or more, capped, scaled time) ->
// physics notifications -> Start of new components -> Update -> routines ->
// tweens -> LateUpdate -> render -> end-of-frame routines -> deferred
// destruction -> scene loads -> preferences flush.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"

namespace orv {

class Time {
 public:
  static float deltaTime();  // scaled; fixedDeltaTime inside FixedUpdate
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
  static float timeScale();
  static void SetTimeScale(float s);  // 0 pauses scaled time, steps, tweens and waits
  static double time();               // scaled seconds since start
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static std::int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);  // <= 0: unlimited
  // Physics interpolation factor for rendering: share of a fixed step that has
  // passed since the last step.
  static float fixedInterpolation();
  static bool inFixedStep();
};

// A backend or service that takes part in the frame (physics, rendering,
// audio, network). Hooks run in the order the systems were added.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void PollInput() {}
  virtual void AfterInput() {}         // every system has polled: e.g. UI pointer dispatch
  virtual void FixedStep(float dt) {}  // after the components' FixedUpdate
  virtual void AfterFixedSteps() {}    // dispatch physics notifications
  virtual void PreUpdate() {}          // e.g. network callbacks
  virtual void PostLateUpdate() {}     // e.g. audio listener, interpolation
  virtual void Render() {}
  virtual void EndOfFrame() {}
  // Engine::Reset ran: every object is gone; drop what refers to them.
  virtual void OnEngineReset() {}
};

class Engine {
 public:
  // Runs one frame of `unscaledDt` seconds.
  static void RunFrame(double unscaledDt);
  // Systems are not owned; remove them before they die.
  static void AddSystem(FrameSystem* s);
  static void RemoveSystem(FrameSystem* s);
  // Tears down every scene, routine, tween and registry: a fresh engine.
  static void Reset();
  static int maxFixedStepsPerFrame();
  static void SetMaxFixedStepsPerFrame(int n);

  // Internals used by GameObject/Component.
  static void QueueStart(Component* c);
  static void AddToUpdateLists(Component* c);
  static void RemoveFromUpdateLists(Component* c);
  static void RequestDestroy(Object* o, float delay);
  static void DestroyNow(Object* o);
  static void RegisterComponent(Component* c);
  static void UnregisterComponent(Component* c);
  // In creation order; may hold nulls for components destroyed this frame.
  static const std::vector<Component*>& allComponents();
  static void RunPendingStarts();
  static void CompactLists();
};

// The first active and enabled component of type T in the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : Engine::allComponents())
    if (c && !c->destroyRequested())
      if (auto* t = dynamic_cast<T*>(c))
        if (includeInactive || c->isActiveAndEnabled()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : Engine::allComponents())
    if (c && !c->destroyRequested())
      if (auto* t = dynamic_cast<T*>(c))
        if (includeInactive || c->isActiveAndEnabled()) out.push_back(t);
  return out;
}

}  // namespace orv
