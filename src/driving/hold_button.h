#pragma once
// An on-screen pedal or arrow: reports 1 while at least one finger holds it
// and 0 otherwise. Several fingers may rest on it; it lets go when the last
// one lifts, and when it is hidden or switched off.
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace orv {

class HoldButton : public Selectable, public PointerDownHandler, public PointerUpHandler {
 public:
  // 0..1; 0 while not interactable.
  float input() const;
  bool held() const { return !fingers_.empty(); }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

 private:
  std::vector<int> fingers_;
};

}  // namespace orv
