#include "platform/core/scene.h"

#include <map>

#include "platform/core/debug.h"
#include "platform/core/engine.h"

namespace orv {

namespace {

struct Registration {
  int index;
  std::string name;
  SceneBuilder builder;
};

struct PendingLoad {
  int index = -1;
  std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  std::unique_ptr<Scene> scene;        // being built (async)
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  bool building = false;  // a builder step is running
};

struct SceneState {
  std::map<int, Registration> registry;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<PendingLoad> pending;
  std::vector<std::function<void(Scene*)>> loadedHandlers;
};

SceneState& SS() {
  static SceneState s;
  return s;
}

const Registration* FindReg(int index) {
  auto it = SS().registry.find(index);
  return it == SS().registry.end() ? nullptr : &it->second;
}

const Registration* FindReg(const std::string& name) {
  for (auto& [i, r] : SS().registry)
    if (r.name == name) return &r;
  return nullptr;
}

void DestroyScene(std::unique_ptr<Scene>& s) {
  if (!s) return;
  // Destroy roots one by one so every OnDisable/OnDestroy runs.
  while (!s->roots().empty()) {
    GameObject* r = s->roots().back().get();
    Engine::DestroyNow(r);
  }
  s.reset();
}

}  // namespace

Scene::~Scene() = default;

void Scene::SetLoaded(bool loaded) {
  loaded_ = loaded;
  std::vector<GameObject*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  for (GameObject* r : roots) r->RefreshActive();
}

void SceneManager::Register(int buildIndex, const std::string& name, SceneBuilder builder) {
  SS().registry[buildIndex] = {buildIndex, name, std::move(builder)};
}

bool SceneManager::IsRegistered(int i) { return FindReg(i) != nullptr; }
bool SceneManager::IsRegistered(const std::string& n) { return FindReg(n) != nullptr; }
int SceneManager::BuildIndexOf(const std::string& n) {
  const Registration* r = FindReg(n);
  return r ? r->index : -1;
}
std::string SceneManager::NameOf(int i) {
  const Registration* r = FindReg(i);
  return r ? r->name : std::string();
}
void SceneManager::ClearRegistry() { SS().registry.clear(); }

bool SceneManager::LoadScene(int buildIndex) {
  if (!FindReg(buildIndex)) {
    Debug::LogError("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  auto p = std::make_unique<PendingLoad>();
  p->index = buildIndex;
  SS().pending = std::move(p);
  return true;
}

bool SceneManager::LoadScene(const std::string& name) {
  const Registration* r = FindReg(name);
  if (!r) {
    Debug::LogError("LoadScene: no scene named \"" + name + "\"");
    return false;
  }
  return LoadScene(r->index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (!FindReg(buildIndex)) {
    Debug::LogError("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return nullptr;
  }
  auto p = std::make_unique<PendingLoad>();
  p->index = buildIndex;
  p->op = std::make_shared<AsyncOperation>();
  auto op = p->op;
  SS().pending = std::move(p);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  const Registration* r = FindReg(name);
  if (!r) {
    Debug::LogError("LoadSceneAsync: no scene named \"" + name + "\"");
    return nullptr;
  }
  return LoadSceneAsync(r->index);
}

Scene* SceneManager::GetActiveScene() {
  auto& ss = SS();
  // While an asynchronous load runs its steps, new objects go to the scene
  // being built.
  if (ss.pending && ss.pending->scene && ss.pending->building) return ss.pending->scene.get();
  return ss.active.get();
}

Scene* SceneManager::persistentScene() {
  auto& ss = SS();
  if (!ss.persistent) {
    ss.persistent = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    ss.persistent->loaded_ = true;
  }
  return ss.persistent.get();
}

std::vector<Scene*> SceneManager::loadedScenes() {
  std::vector<Scene*> out;
  if (SS().active) out.push_back(SS().active.get());
  if (SS().persistent) out.push_back(SS().persistent.get());
  return out;
}

Scene* SceneManager::CreateEmptyScene(const std::string& name) {
  auto& ss = SS();
  DestroyScene(ss.active);
  ss.active = std::make_unique<Scene>(-1, name);
  ss.active->SetLoaded(true);
  return ss.active.get();
}

std::vector<std::function<void(Scene*)>>& SceneManager::sceneLoadedHandlers() {
  return SS().loadedHandlers;
}

namespace {
void Activate(std::unique_ptr<Scene> next) {
  auto& ss = SS();
  DestroyScene(ss.active);
  ss.active = std::move(next);
  ss.active->SetLoaded(true);
  auto handlers = ss.loadedHandlers;
  for (auto& h : handlers) h(ss.active.get());
}
}  // namespace

void SceneManager::ProcessPendingLoads() {
  auto& ss = SS();
  if (!ss.pending) return;
  PendingLoad& p = *ss.pending;
  if (!p.scene) {
    const Registration* reg = FindReg(p.index);
    p.scene = std::make_unique<Scene>(p.index, reg->name);
    SceneBuild build;
    p.building = true;
    if (reg->builder) reg->builder(build);
    p.building = false;
    p.steps = std::move(build.steps_);
  }
  auto runStep = [&p] {
    p.building = true;
    p.steps[p.next++]();
    p.building = false;
  };
  if (!p.op) {
    // Synchronous: the old scene goes first so singletons of the new one
    // don't meet the ones they replace.
    DestroyScene(ss.active);
    while (p.next < p.steps.size()) runStep();
  } else if (p.next < p.steps.size()) {
    // Asynchronous: one step per frame while the current scene keeps running.
    runStep();
  }
  size_t total = p.steps.size();
  if (p.op)
    p.op->progress =
        total == 0 ? 0.9f : 0.9f * static_cast<float>(p.next) / static_cast<float>(total);
  if (p.next < total) return;
  std::shared_ptr<AsyncOperation> op = p.op;
  std::unique_ptr<Scene> next = std::move(p.scene);
  ss.pending.reset();
  Activate(std::move(next));
  if (op) {
    op->progress = 1.0f;
    op->isDone = true;
  }
}

void SceneManager::DestroyAll() {
  auto& ss = SS();
  if (ss.pending) DestroyScene(ss.pending->scene);
  ss.pending.reset();
  DestroyScene(ss.active);
  DestroyScene(ss.persistent);
}

}  // namespace orv
