#pragma once
// A fresh engine per test with the game's assets, a temporary data folder and
// preferences store, the live per-car record at its authored content and an
// English number format.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/save_manager.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "support/temp_folder.h"

namespace orv::gametest {

// The shared temporary folder, under the name the game tests use.
using TempDir = test::TempFolder;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Time::SetTimeScale(1);
    Time::SetTargetFrameRate(-1);
    Screen::SetSize(1280, 720);
    Application::SetAssetsPath(ORV_SOURCE_DIR);
    Application::SetPersistentDataPath(dir.path());
    PlayerPrefs::Open(dir / "prefs.json");
    Format::SetLocale(NumberLocale::Invariant());
    Random::InitState(1);
    SaveManager::ResetLiveCarData();
    SceneManager::CreateEmptyScene("Test");
  }
  void TearDown() override {
    Engine::Reset();
    SaveManager::ResetLiveCarData();
  }

  static constexpr double kDt = 1.0 / 60.0;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(kDt);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

  // The files a save point may write.
  std::vector<std::string> SaveFiles() const {
    std::vector<std::string> out;
    for (const char* f : {"gd", "cd", "fc"})
      if (dir.Has(f)) out.push_back(f);
    return out;
  }

  TempDir dir;
};

}  // namespace orv::gametest
