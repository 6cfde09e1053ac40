#pragma once
// The countdown of the stunt continue offer: the bar empties over `time`
// seconds of scaled time; then the panel hides itself and the run is lost.
// Hidden, it is wound up again and flattened, so the next showing grows it.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace orv {

class StuntWatchContinue : public Component {
 public:
  static constexpr float kCountdown = 4.0f;

  Ref<Image> img;
  float time = kCountdown;

  void Update() override;
  void OnDisable() override;
};

}  // namespace orv
