#pragma once
// A fresh engine for UI tests: the engine fixture with the window at the
// canvas reference size.
#include "platform/ui/canvas.h"
#include "support/engine_fixture.h"

namespace orv::testing {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1280, 720);
  }
};

}  // namespace orv::testing
