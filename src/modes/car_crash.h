#pragma once
// Put on a mode's car: tells the mode manager when the car touches an
// obstacle (an object tagged "engel").
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace orv {

class CarCrash : public Component {
 public:
  static inline CallbackList<> OnCarCrash;

  template <class T>
  static void AddOnCarCrash(T* target, void (T::*method)()) {
    OnCarCrash.Add(target, method);
  }
  template <class T>
  static void RemoveOnCarCrash(T* target, void (T::*method)()) {
    OnCarCrash.Remove(target, method);
  }

  void OnCollisionEnter(const Collision& c) override;
};

}  // namespace orv
