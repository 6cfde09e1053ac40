#pragma once
// Base of a lazily created, persistent singleton component.
//
// Instance(): null once the singleton has been destroyed; otherwise the known
// instance, else an existing T in the loaded scenes, else a new object named
// after the type, kept across scene loads, carrying a new T.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace orv {

template <class T>
class MonoSingleton : public Component {
 public:
  static T* Instance() {
    if (destroyed_) return nullptr;
    if (T* t = instance_.get()) return t;
    if (T* found = FindObjectOfType<T>(true)) {
      instance_.Reset(found);
      return found;
    }
    GameObject* go = GameObject::Create(T::kTypeName);
    DontDestroyOnLoad(go);
    T* t = go->AddComponent<T>();
    instance_.Reset(t);
    return t;
  }
  static bool IsLive() { return !destroyed_; }
  // For tests: forget that an instance was ever destroyed.
  static void ResetForTests() {
    destroyed_ = false;
    instance_.Reset();
  }

  void OnDestroy() override {
    instance_.Reset();
    destroyed_ = true;
  }

 protected:
  static inline Ref<T> instance_;
  static inline bool destroyed_ = false;
};

}  // namespace orv
