#pragma once
// Shared state of the frame loop; only the core's own .cpp files include this.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/routine.h"

namespace orv {

struct RoutineRecord {
  std::uint64_t id = 0;
  Ref<Component> owner;
  Component* ownerRaw = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // innermost running frame
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;
  std::int64_t frame = 0;  // frame in which it suspended
  std::function<bool()> pred;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

class RoutineScheduler {
 public:
  static Coroutine Start(Component* owner, Routine r);
  static void Stop(std::uint64_t id);
  static void StopAllOf(const Component* owner);
  static bool IsRunning(std::uint64_t id);
  // Resumes every routine whose wait is over (not end-of-frame waits).
  static void Tick();
  static void TickFixed();
  static void TickEndOfFrame();
  static void Clear();
  static size_t count();
};

struct DeferredDestroy {
  Object* target;
  std::weak_ptr<const void> token;
  double atScaledTime;
};

struct EngineState {
  // time
  float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 1.0f / 120.0f;
  float timeScale = 1;
  double time = 0, unscaledTime = 0, fixedAccumulator = 0;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;
  int maxFixedSteps = 8;
  bool inFixed = false;
  float interpolation = 0;

  std::vector<FrameSystem*> systems;
  std::vector<Component*> updateLists[3];  // fixed, update, late (nulls are holes)
  bool listsHaveHoles = false;
  std::vector<Ref<Component>> startQueue;
  std::vector<DeferredDestroy> destroyQueue;
  std::vector<Component*> components;  // all live components (nulls are holes)
  bool componentsHaveHoles = false;
};

EngineState& State();

}  // namespace orv
