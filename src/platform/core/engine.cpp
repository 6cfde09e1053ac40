#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/engine_internal.h"
#include "platform/core/input.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"

namespace orv {

EngineState& State() {
  static EngineState s;
  return s;
}

// ---- Time ----------------------------------------------------------------------

float Time::deltaTime() { return State().inFixed ? State().fixedDeltaTime : State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) { State().fixedDeltaTime = dt > 1e-5f ? dt : 1e-5f; }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float s) { State().timeScale = s < 0 ? 0 : s; }
double Time::time() { return State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
std::int64_t Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
float Time::fixedInterpolation() { return State().interpolation; }
bool Time::inFixedStep() { return State().inFixed; }

// ---- update lists -----------------------------------------------------------

void Engine::AddToUpdateLists(Component* c) {
  auto& st = State();
  for (int i = 0; i < 3; ++i) {
    if (!(c->updateFlags_ & (1u << i)) || c->slot_[i] >= 0) continue;
    c->slot_[i] = static_cast<int>(st.updateLists[i].size());
    st.updateLists[i].push_back(c);
  }
}

void Engine::RemoveFromUpdateLists(Component* c) {
  auto& st = State();
  for (int i = 0; i < 3; ++i) {
    if (c->slot_[i] < 0) continue;
    st.updateLists[i][static_cast<size_t>(c->slot_[i])] = nullptr;
    c->slot_[i] = -1;
    st.listsHaveHoles = true;
  }
}

void Engine::RegisterComponent(Component* c) {
  auto& st = State();
  c->registryIndex_ = static_cast<int>(st.components.size());
  st.components.push_back(c);
}

void Engine::UnregisterComponent(Component* c) {
  auto& st = State();
  if (c->registryIndex_ < 0) return;
  st.components[static_cast<size_t>(c->registryIndex_)] = nullptr;
  c->registryIndex_ = -1;
  st.componentsHaveHoles = true;
}

const std::vector<Component*>& Engine::allComponents() { return State().components; }

void Engine::CompactLists() {
  auto& st = State();
  if (st.listsHaveHoles) {
    for (int i = 0; i < 3; ++i) {
      auto& l = st.updateLists[i];
      size_t w = 0;
      for (size_t r = 0; r < l.size(); ++r) {
        if (!l[r]) continue;
        l[r]->slot_[i] = static_cast<int>(w);
        l[w++] = l[r];
      }
      l.resize(w);
    }
    st.listsHaveHoles = false;
  }
  if (st.componentsHaveHoles) {
    auto& l = st.components;
    size_t w = 0;
    for (size_t r = 0; r < l.size(); ++r) {
      if (!l[r]) continue;
      l[r]->registryIndex_ = static_cast<int>(w);
      l[w++] = l[r];
    }
    l.resize(w);
    st.componentsHaveHoles = false;
  }
}

namespace {
// Runs the hook on every component in list i that was there when the pass
// began; components enabled during the pass wait for the next frame.
template <class Fn>
void RunList(int i, Fn fn) {
  auto& l = State().updateLists[i];
  size_t n = l.size();
  for (size_t k = 0; k < n; ++k) {
    Component* c = l[k];
    if (c) fn(c);
  }
}

}  // namespace

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  State().startQueue.emplace_back(c);
}

void Engine::RunPendingStarts() {
  auto& st = State();
  // Start may create components that need a Start of their own.
  for (int guard = 0; guard < 64 && !st.startQueue.empty(); ++guard) {
    std::vector<Ref<Component>> batch;
    batch.swap(st.startQueue);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// ---- destruction ------------------------------------------------------------

void Engine::RequestDestroy(Object* o, float delay) {
  if (!o || !o->alive()) return;
  if (delay <= 0) o->destroyRequested_ = true;
  State().destroyQueue.push_back({o, o->lifeToken(), State().time + std::max(0.0f, delay)});
}

namespace {
void ProcessDestroyQueue() {
  auto& st = State();
  if (st.destroyQueue.empty()) return;
  std::vector<DeferredDestroy> keep;
  std::vector<DeferredDestroy> now;
  for (auto& d : st.destroyQueue) {
    if (d.token.expired()) continue;
    (d.atScaledTime <= st.time ? now : keep).push_back(d);
  }
  st.destroyQueue.swap(keep);
  for (auto& d : now)
    if (!d.token.expired()) Engine::DestroyNow(d.target);
}
}  // namespace

// ---- systems and the frame ---------------------------------------------------

void Engine::AddSystem(FrameSystem* s) {
  auto& v = State().systems;
  if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void Engine::RemoveSystem(FrameSystem* s) {
  auto& v = State().systems;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

int Engine::maxFixedStepsPerFrame() { return State().maxFixedSteps; }
void Engine::SetMaxFixedStepsPerFrame(int n) { State().maxFixedSteps = std::max(1, n); }

namespace {
template <class Fn>
void ForSystems(Fn fn) {
  // A system may remove itself from inside its hook.
  std::vector<FrameSystem*> snapshot = State().systems;
  for (FrameSystem* s : snapshot)
    if (std::find(State().systems.begin(), State().systems.end(), s) != State().systems.end())
      fn(s);
}
}  // namespace

void Engine::RunFrame(double unscaledDt) {
  auto& st = State();
  unscaledDt = std::clamp(unscaledDt, 0.0, 0.25);
  st.frameCount++;
  st.unscaledDeltaTime = static_cast<float>(unscaledDt);
  st.deltaTime = static_cast<float>(unscaledDt * st.timeScale);
  st.unscaledTime += unscaledDt;

  ForSystems([](FrameSystem* s) { s->PollInput(); });
  ForSystems([](FrameSystem* s) { s->AfterInput(); });

  // Fixed steps consume the scaled time accumulated so far; a frame may run
  // none (time scale 0, or a short frame) or several.
  RunPendingStarts();
  double frameStart = st.time;
  st.fixedAccumulator += st.deltaTime;
  int steps = 0;
  while (st.fixedAccumulator + 1e-9 >= st.fixedDeltaTime && steps < st.maxFixedSteps) {
    st.fixedAccumulator -= st.fixedDeltaTime;
    ++steps;
    st.inFixed = true;
    RunList(0, [](Component* c) { c->FixedUpdate(); });
    float dt = st.fixedDeltaTime;
    ForSystems([dt](FrameSystem* s) { s->FixedStep(dt); });
    RoutineScheduler::TickFixed();
    st.inFixed = false;
  }
  if (steps == st.maxFixedSteps && st.fixedAccumulator > st.fixedDeltaTime)
    st.fixedAccumulator =
        std::fmod(st.fixedAccumulator, st.fixedDeltaTime);  // drop what we can't catch up
  st.interpolation = static_cast<float>(st.fixedAccumulator / st.fixedDeltaTime);
  st.time = frameStart + st.deltaTime;
  ForSystems([](FrameSystem* s) { s->AfterFixedSteps(); });

  ForSystems([](FrameSystem* s) { s->PreUpdate(); });
  RunPendingStarts();
  RunList(1, [](Component* c) { c->Update(); });
  RoutineScheduler::Tick();
  TweenSystem::Update(st.deltaTime, st.unscaledDeltaTime);
  RunList(2, [](Component* c) { c->LateUpdate(); });
  ForSystems([](FrameSystem* s) { s->PostLateUpdate(); });
  ForSystems([](FrameSystem* s) { s->Render(); });
  RoutineScheduler::TickEndOfFrame();
  ForSystems([](FrameSystem* s) { s->EndOfFrame(); });

  ProcessDestroyQueue();
  SceneManager::ProcessPendingLoads();
  CompactLists();
  PlayerPrefs::FlushIfDirty();
  // Input injected before the next frame (by tests, or backends between
  // frames) must survive until that frame has seen it.
  Input::NewFrame();
}

void Engine::Reset() {
  auto& st = State();
  SceneManager::DestroyAll();
  RoutineScheduler::Clear();
  Tween::CancelAll();
  TweenSystem::Update(0, 0);
  st.destroyQueue.clear();
  st.startQueue.clear();
  Input::Reset();
  CompactLists();
  auto systems = st.systems;
  st = EngineState{};
  st.systems = systems;  // systems are owned by their creators
  for (FrameSystem* s : systems) s->OnEngineReset();
}

}  // namespace orv
