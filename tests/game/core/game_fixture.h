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
#include "garage/menu_hooks.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace orv::gametest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  bool Has(const std::string& name) const { return std::filesystem::exists(*this / name); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
    out << content;
  }

 private:
  std::string path_;
};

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
    MenuHooks::ClearAll();
    SaveManager::ResetLiveCarData();
    SceneManager::CreateEmptyScene("Test");
  }
  void TearDown() override {
    Engine::Reset();
    MenuHooks::ClearAll();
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
