#pragma once
#include <functional>

namespace orv {

// Calls an action when it is set; does nothing otherwise.
struct SafetyAction {
  template <class... Args>
  static void SafeInvoke(const std::function<void(Args...)>& action, Args... args) {
    if (action) action(args...);
  }
};

}  // namespace orv
