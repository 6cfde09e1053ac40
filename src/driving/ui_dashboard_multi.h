#pragma once
// One button of the online scene's dashboard: on click it runs its action on
// the player's car. The online light panel listens to the two callback lists
// to tint its headlight lamp and to know an indicator was switched on.
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace orv {

class UIDashboardMulti : public Component {
 public:
  enum class ButtonType {
    Start = 0,
    Headlights = 1,
    LeftIndicator = 2,
    RightIndicator = 3,
    Gear = 4,
    GearUp = 5,
    GearDown = 6,
    HazardLights = 7,
    ChangeCamera = 8,
    Horn = 9
  };

  ButtonType _buttonType = ButtonType::Start;

  // Raised with the new low-beam state.
  static inline CallbackList<bool> OnHeadlightsChanged;
  static inline CallbackList<> OnIndicatorSwitchedOn;

  // What a click does.
  void Click();

  void Awake() override;

 private:
  void ToggleIndicator(int target);
};

}  // namespace orv
