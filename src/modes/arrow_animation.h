#pragma once
// A guide arrow: its first child bobs up to 1.5 and back, a second each way,
// and turns once every 4 s, endlessly; the player's car driving into its
// trigger volume takes the arrow away.
#include "platform/core/component.h"

namespace orv {

class ArrowAnimation : public Component {
 public:
  static constexpr float kHeight = 1.5f, kBob = 1, kTurn = 4;
  void Start() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace orv
