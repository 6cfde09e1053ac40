#pragma once
// Scrolls its renderer's texture sideways: the "_MainTex" offset runs from 0
// to 10 (or -10) over `time` seconds, again and again.
#include "platform/core/component.h"

namespace orv {

class TilingOffset : public Component {
 public:
  float time = 5;
  bool isReverse = false;
  void Start() override;
};

}  // namespace orv
