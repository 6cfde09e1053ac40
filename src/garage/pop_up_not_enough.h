#pragma once
// The not-enough-money pop-up: closing it, or closing it to rent the entry by
// a rewarded ad instead.
#include "platform/core/component.h"

namespace orv {

class PopUpNotEnough : public Component {
 public:
  void Close();
  // Closes the pop-up and asks the garage to rent the offered entry.
  void Rent();

  static void RegisterOps();
};

}  // namespace orv
