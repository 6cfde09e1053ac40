#pragma once
#include "platform/core/game_object.h"

namespace orv {

struct ExtensionHelpers {
  // The first ancestor (starting with the parent) carrying a T, or null.
  template <class T>
  static T* GetFirstParentWithComponent(const GameObject* go) {
    for (GameObject* p = go ? go->parent() : nullptr; p; p = p->parent())
      if (T* t = p->GetComponent<T>()) return t;
    return nullptr;
  }
};

}  // namespace orv
