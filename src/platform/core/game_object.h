#pragma once
// A scene object: name, tag, render layer, active flag, ordered children
// (sibling index 0 first), a Transform and components. Roots belong to a
// Scene; children belong to their parent.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace orv {

class Scene;

class GameObject : public Object {
 public:
  // Creates an object at the end of `parent`'s children, or as a root of the
  // active scene. Its Transform starts at the identity, local to the parent.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  // Finds an active object by its path of names from a root ("Canvas/Main/Play"),
  // in every loaded scene.
  static GameObject* Find(std::string_view path);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // render layer 0..31

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int i) const { return children_.at(static_cast<size_t>(i)).get(); }
  // Child by name or by a path of names ("Top/Money"); active or not.
  GameObject* FindChild(std::string_view path) const;
  // Moves this object under `parent` (nullptr: a root of its scene), keeping
  // its world pose when worldPositionStays.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const GameObject* ancestor) const;
  // "Root/Child/This".
  std::string path() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits this object and its descendants, depth first, parents before children.
  void ForEachInTree(const std::function<void(GameObject&)>& fn);

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject* go);
  explicit GameObject(std::string n);
  Component* AttachComponent(std::unique_ptr<Component> c, unsigned updateFlags);
  void RefreshActive();
  void SetSceneRecursive(Scene* s);
  std::unique_ptr<GameObject> DetachFromOwner();
  void AttachTo(GameObject* parent, std::unique_ptr<GameObject> self, int index);

  Transform transform_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
};

// Destroys an object or a component at the end of the current frame.
// `delaySeconds` (scaled time) postpones it further.
void Destroy(Object* obj, float delaySeconds = 0.0f);
// Destroys at once; never from inside the object's own callbacks.
void DestroyImmediate(Object* obj);
// Keeps a root object (and its tree) alive across scene loads.
void DontDestroyOnLoad(GameObject* go);

// ---- templates ---------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T*>(AttachComponent(std::move(c), Component::UpdateFlagsOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& ch : children_)
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (const auto& ch : children_)
    for (T* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}

}  // namespace orv
