#pragma once
// Marks the object whose pose is the listener's. The most recently enabled
// listener wins; with none, the listener stays where it was last put.
#include <vector>

#include "platform/core/component.h"

namespace orv {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The listener in charge, or null.
  static AudioListener* current();

 private:
  static std::vector<AudioListener*>& Enabled();
};

}  // namespace orv
