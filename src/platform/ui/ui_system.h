#pragma once
// The UI's place in the frame loop: pointer dispatch once every backend has
// polled input, and a clean pointer state after an engine reset. The first
// canvas adds it to the engine; it stays for the life of the process.
#include "platform/core/engine.h"

namespace orv {

class UiSystem : public FrameSystem {
 public:
  // Adds the UI to the frame loop (once; later calls do nothing).
  static void Ensure();

  void AfterInput() override;
  void OnEngineReset() override;
};

}  // namespace orv
