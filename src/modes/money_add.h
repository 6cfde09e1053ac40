#pragma once
// A money pickup of the free-roam maps: the player's car driving into its
// trigger volume raises OnMoneyAdd once, then the pickup hides for the rest
// of the visit.
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace orv {

class MoneyAdd : public Component {
 public:
  static inline CallbackList<> OnMoneyAdd;

  template <class T>
  static void AddOnMoneyAdd(T* target, void (T::*method)()) {
    OnMoneyAdd.Add(target, method);
  }
  template <class T>
  static void RemoveOnMoneyAdd(T* target, void (T::*method)()) {
    OnMoneyAdd.Remove(target, method);
  }

  bool once = false;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace orv
