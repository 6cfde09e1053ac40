#pragma once
// A fresh engine with an empty scene and a fixed frame time.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"

namespace orv::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Time::SetTimeScale(1);
    SceneManager::CreateEmptyScene("Test");
  }
  void TearDown() override { Engine::Reset(); }
  static constexpr double kDt = 1.0 / 60.0;
  void Frames(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(dt);
  }
  void Seconds(double s, double dt = kDt) { Frames(static_cast<int>(s / dt + 0.5), dt); }
};

}  // namespace orv::testing
