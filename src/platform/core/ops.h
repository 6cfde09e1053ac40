#pragma once
// Named operations: what buttons, scene data and scripts call by name
// ("Menu.SelectMode" with an int), taking nothing or one int, float, bool or
// string.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

namespace orv {

using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

class Ops {
 public:
  using Fn = std::function<void(const OpArg&)>;
  static void Register(const std::string& name, Fn fn);
  static bool Has(const std::string& name);
  // False (with a log line) when the operation is unknown or no live instance
  // of its type exists.
  static bool Call(const std::string& name, const OpArg& arg = {});
  static std::vector<std::string> names();

  // Binds "Type.Method" to the live (active and enabled) instance of T.
  template <class T>
  static void Method(const std::string& name, void (T::*m)()) {
    Register(name, [name, m](const OpArg&) {
      if (T* t = Live<T>(name)) (t->*m)();
    });
  }
  template <class T, class A>
  static void Method(const std::string& name, void (T::*m)(A)) {
    Register(name, [name, m](const OpArg& arg) {
      if (T* t = Live<T>(name)) (t->*m)(Convert<std::decay_t<A>>(arg));
    });
  }

  template <class A>
  static A Convert(const OpArg& a) {
    if constexpr (std::is_same_v<A, std::string>) {
      if (auto* s = std::get_if<std::string>(&a)) return *s;
      return {};
    } else if constexpr (std::is_same_v<A, bool>) {
      if (auto* b = std::get_if<bool>(&a)) return *b;
      if (auto* i = std::get_if<int>(&a)) return *i != 0;
      return false;
    } else {
      if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
      if (auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
      if (auto* b = std::get_if<bool>(&a)) return static_cast<A>(*b);
      return A{};
    }
  }

 private:
  template <class T>
  static T* Live(const std::string& name) {
    T* t = FindObjectOfType<T>();
    if (!t) NoInstance(name);
    return t;
  }
  static void NoInstance(const std::string& name);
};

}  // namespace orv
