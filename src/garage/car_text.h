#pragma once
// A text mesh showing a stored preference (the window text); its object is
// switched off when the key was never written.
#include <string>

#include "platform/core/component.h"

namespace orv {

class CarText : public Component {
 public:
  std::string key;
  void Start() override;
};

}  // namespace orv
