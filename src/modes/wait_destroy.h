#pragma once
// The countdown bar of a continue offer: the bar empties over `time`
// seconds of scaled time, then the panel hides itself and tells whoever
// listens. Hidden, it is wound up again for the next showing.
#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace orv {

class WaitDestroy : public Component {
 public:
  static constexpr float kCountdown = 4.0f;

  Ref<Image> videoBar;
  float time = kCountdown;
  CallbackList<> filledAction;

  void Update() override;
  void OnDisable() override;
};

}  // namespace orv
