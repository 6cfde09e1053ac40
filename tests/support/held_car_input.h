#pragma once
// Car inputs held the way a script's "car" step holds them: pushed to the
// automation's car-input list every frame before the physics steps, so they
// win over the controls that write the same record after the steps.
#include "platform/automation/automation.h"
#include "platform/core/engine.h"

namespace orv::test {

class HeldCarInput : public FrameSystem {
 public:
  HeldCarInput() { Engine::AddSystem(this); }
  ~HeldCarInput() override { Engine::RemoveSystem(this); }
  HeldCarInput(const HeldCarInput&) = delete;
  HeldCarInput& operator=(const HeldCarInput&) = delete;

  void Hold(const ScriptedCarInput& in) {
    input_ = in;
    held_ = true;
  }
  // Pushes zeros once, then nothing: the controls have the car again.
  void Release() {
    input_ = {};
    released_ = true;
    held_ = false;
  }
  // Pushes at once too, for tests that look at the record before a frame.
  void PushNow() const { Automation::OnCarInput().Raise(input_); }

  void PollInput() override {
    if (held_ || released_) Automation::OnCarInput().Raise(input_);
    released_ = false;
  }

 private:
  ScriptedCarInput input_;
  bool held_ = false, released_ = false;
};

}  // namespace orv::test
