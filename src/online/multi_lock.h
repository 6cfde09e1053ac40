#pragma once
// The lock over the menu's online button: a rewarded ad opens online play
// for the rest of the run; an ad that cannot be shown opens it for this
// menu visit only.
#include "platform/core/component.h"

namespace orv {

class MultiLock : public Component {
 public:
  static inline bool isOpened = false;

  void Start() override;
  void OnDestroy() override;

  // Tapping the lock: its pop-up over the dimmed menu.
  void OpenPopUp();
  // "Watch": close the pop-up and ask for a rewarded ad.
  void Watch();
  // "Close": fade the pop-up out.
  void Close();

  static void RegisterOps();

 private:
  void OnRewarded();
  void OnFailed();
  void Unsubscribe();
  void ClosePopUp();
};

}  // namespace orv
