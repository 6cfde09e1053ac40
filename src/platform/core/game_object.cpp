#include "platform/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/engine_internal.h"
#include "platform/core/scene.h"

namespace orv {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
  // Children and components go first, while their owner still exists.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  if (parent) {
    raw->AttachTo(parent, std::move(go), parent->childCount());
  } else {
    Scene* s = SceneManager::GetActiveScene();
    assert(s &&
           "GameObject::Create needs an active scene: load one or call "
           "SceneManager::CreateEmptyScene");
    raw->scene_ = s;
    s->roots_.push_back(std::move(go));
  }
  raw->RefreshActive();
  return raw;
}

namespace {
GameObject* FindInChildren(const GameObject* go, std::string_view path, bool activeOnly) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& ch : go->children()) {
    if (ch->name != head) continue;
    if (activeOnly && !ch->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return ch.get();
    if (GameObject* r = FindInChildren(ch.get(), path.substr(slash + 1), activeOnly)) return r;
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Scene* s : SceneManager::loadedScenes()) {
    for (const auto& r : s->roots()) {
      if (r->name != head || !r->activeInHierarchy() || r->destroyRequested()) continue;
      if (slash == std::string_view::npos) return r.get();
      if (GameObject* g = FindInChildren(r.get(), path.substr(slash + 1), true)) return g;
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  for (Scene* s : SceneManager::loadedScenes())
    for (const auto& r : s->roots()) {
      r->ForEachInTree([&](GameObject& g) {
        if (!found && g.activeInHierarchy() && g.tag == tag && !g.destroyRequested()) found = &g;
      });
      if (found) return found;
    }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : SceneManager::loadedScenes())
    for (const auto& r : s->roots())
      r->ForEachInTree([&](GameObject& g) {
        if (g.activeInHierarchy() && g.tag == tag && !g.destroyRequested()) out.push_back(&g);
      });
  return out;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  return FindInChildren(this, path, false);
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  // Index loop: fn may add children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(fn);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// ---- activation ---------------------------------------------------------------

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  bool want = activeSelf_ && !destroyRequested() &&
              (parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLoaded()));
  if (want == activeInHierarchy_) return;
  activeInHierarchy_ = want;
  if (want) {
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
        c->enabledCalled_ = true;
        Engine::AddToUpdateLists(c);
        Engine::QueueStart(c);
        c->OnEnable();
      }
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      RoutineScheduler::StopAllOf(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Engine::RemoveFromUpdateLists(c);
        c->OnDisable();
      }
    }
  }
  std::vector<GameObject*> kids;
  kids.reserve(children_.size());
  for (const auto& ch : children_) kids.push_back(ch.get());
  for (GameObject* ch : kids)
    if (ch->parent_ == this) ch->RefreshActive();
}

// ---- components ---------------------------------------------------------------

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, unsigned updateFlags) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->updateFlags_ = updateFlags;
  components_.push_back(std::move(c));
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && !raw->enabledCalled_ && activeInHierarchy_ && !raw->destroyed_) {
      raw->enabledCalled_ = true;
      Engine::AddToUpdateLists(raw);
      Engine::QueueStart(raw);
      raw->OnEnable();
    }
  }
  return raw;
}

// ---- hierarchy ----------------------------------------------------------------

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  std::vector<std::unique_ptr<GameObject>>* list =
      parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return nullptr;
  auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
  if (it == list->end()) return nullptr;
  std::unique_ptr<GameObject> self = std::move(*it);
  list->erase(it);
  parent_ = nullptr;
  return self;
}

void GameObject::AttachTo(GameObject* parent, std::unique_ptr<GameObject> self, int index) {
  std::vector<std::unique_ptr<GameObject>>* list = parent ? &parent->children_ : &scene_->roots_;
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(self));
  parent_ = parent;
  if (parent) SetSceneRecursive(parent->scene_);
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& ch : children_) ch->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert((!parent || (parent != this && !parent->IsChildOf(this))) &&
         "SetParent would make an object its own ancestor");
  Vector3 pos = transform_.position();
  Quaternion rot = transform_.rotation();
  Vector3 scale = transform_.lossyScale();
  std::unique_ptr<GameObject> self = DetachFromOwner();
  if (!self) return;
  if (parent) {
    AttachTo(parent, std::move(self), parent->childCount());
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  transform_.MarkDirty();
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  RefreshActive();
}

int GameObject::GetSiblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  GameObject* p = parent_;
  std::unique_ptr<GameObject> self = DetachFromOwner();
  if (!self) return;
  AttachTo(p, std::move(self), index);
}

void GameObject::SetAsLastSibling() {
  const auto* list = parent_ ? &parent_->children_ : &scene_->roots_;
  SetSiblingIndex(static_cast<int>(list->size()));
}

// ---- destruction --------------------------------------------------------------

void Destroy(Object* obj, float delaySeconds) { Engine::RequestDestroy(obj, delaySeconds); }

void DestroyImmediate(Object* obj) {
  if (obj && obj->alive()) Engine::DestroyNow(obj);
}

void DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects: " + go->name);
    return;
  }
  Scene* ps = SceneManager::persistentScene();
  if (go->scene() == ps) return;
  Scene* from = go->scene();
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                         [go](auto& p) { return p.get() == go; });
  if (it == from->roots_.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  from->roots_.erase(it);
  go->SetSceneRecursive(ps);
  ps->roots_.push_back(std::move(self));
  go->RefreshActive();
}

void Engine::DestroyNow(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (!go->alive()) return;
    // Deactivate first so OnDisable runs and routines stop, then OnDestroy.
    go->ForEachInTree([](GameObject& g) { g.destroyRequested_ = true; });
    go->RefreshActive();
    go->ForEachInTree([](GameObject& g) {
      for (const auto& c : g.components_) c->destroyRequested_ = true;
      for (size_t i = 0; i < g.components_.size(); ++i) {
        Component* c = g.components_[i].get();
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
      }
    });
    go->ForEachInTree([](GameObject& g) {
      for (auto& c : g.components_) c->Expire();
      g.Expire();
    });
    std::unique_ptr<GameObject> self = go->DetachFromOwner();
    self.reset();
    return;
  }
  if (auto* c = dynamic_cast<Component*>(o)) {
    if (!c->alive() || c->destroyed_) return;
    c->destroyRequested_ = true;
    RoutineScheduler::StopAllOf(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Engine::RemoveFromUpdateLists(c);
      c->OnDisable();
    }
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    c->Expire();
    GameObject* owner = c->owner_;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
      std::unique_ptr<Component> dead = std::move(*it);
      list.erase(it);
    }
  }
}

}  // namespace orv
