#pragma once
// The menu's map pop-up: which map it offers, at what price, and for which
// lock; the close button shuts it with no change.
#include "core/enums.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class LockedMap;

class PopUpMapLock : public Component {
 public:
  Enums::FreeMaps currentMap = Enums::FreeMaps::Airport;
  int price = 0;
  Ref<LockedMap> mapLockObj;

  void Close();
  static void RegisterOps();
};

}  // namespace orv
