#pragma once
// A component: behaviour attached to a GameObject, with the engine's
// lifecycle hooks as plain virtuals.
//
// Order of calls for one component:
//   Awake         once, when its object is first active in the hierarchy
//   OnEnable      on every change to (active and enabled)
//   Start         once, before the first Update it takes part in
//   FixedUpdate   every physics step, Update / LateUpdate every frame
//   OnDisable     on every change away from (active and enabled)
//   OnDestroy     once, when it or its object is destroyed
// Disabling a component stops its updates; deactivating its object also stops
// the routines it started.
#include <string>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace orv {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines (see routine.h).
  Coroutine StartCoroutine(Routine r);
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics notifications (the physics backend calls these after the steps of a frame).
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}

 private:
  friend class GameObject;
  friend class Engine;

  enum UpdateFlags : unsigned { kFixed = 1, kUpdate = 2, kLate = 4 };
  template <class T>
  static unsigned UpdateFlagsOf();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;      // OnDestroy ran
  unsigned updateFlags_ = 0;
  int slot_[3] = {-1, -1, -1};  // positions in the engine's update lists
  int registryIndex_ = -1;
};

template <class T>
unsigned Component::UpdateFlagsOf() {
  // A hook counts as overridden when T (or a base between T and Component)
  // declares it; components without updates then cost nothing per frame.
  unsigned f = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) f |= kFixed;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) f |= kLate;
  return f;
}

}  // namespace orv
