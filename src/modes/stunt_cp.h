#pragma once
// A stunt checkpoint: the first time the player's car drives through, it
// becomes the run's latest checkpoint (where a continue puts the car back,
// at `cpCarPos`), the coin sound plays and the checkpoint hides itself.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class StuntCp : public Component {
 public:
  Ref<GameObject> cpCarPos;  // the pose the car is put back at

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace orv
