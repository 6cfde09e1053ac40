// What a low-memory notice gives back in the real garage, drawn off-screen
// every frame (llvmpipe on CI keeps GPU copies in the process's memory):
// the menu scene is entered, every kind panel is opened in turn so their
// catalogue pictures, the prepared parts and the texts at their sizes are
// all uploaded and rasterised, and the player goes back to the customise
// panel. Then the notice comes and one frame is drawn.
//   rss_before_MB   resident memory just before the notice
//   rss_after_MB    after the notice and the next frame (what is on screen
//                   uploads again)
//   freed_MB        the difference
//   font_pages_MB   glyph atlas pages the default font let go (each also had
//                   a GPU copy); the renderer logs the GPU copies it freed
// On llvmpipe most of the process's memory is the driver's own (compiled
// shader variants, its heap), which no notice of ours can free.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/content.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/render/font.h"
#include "platform/scene_render/render_system.h"
#include "platform/ui/canvas.h"

namespace {

using namespace orv;

double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void Frames(int n) {
  for (int i = 0; i < n; ++i) Engine::RunFrame(1.0 / 60);
}

void BM_LowMemoryNoticeInTheGarage(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "orv-memory-bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  Engine::Reset();
  Application::SetAssetsPath(ORV_SOURCE_DIR);
  Application::SetPersistentDataPath(data.string());
  PlayerPrefs::Open((data / "prefs.json").string());
  PlayerPrefs::SetInt("firstCar", 1);  // straight into the garage
  Screen::SetSize(1280, 720);
  RenderSystem render(nullptr, /*drawEveryFrame=*/true);
  Engine::AddSystem(&render);
  RegisterContent();
  SceneManager::LoadScene(0);
  SceneManager::ProcessPendingLoads();
  Frames(30);

  const char* panels[] = {"Spoiler", "CarColor", "Rim",         "Sticker", "Hood",
                          "Exhaust", "Baggage",  "WindowColor", "Grill"};
  double before = 0, after = 0;
  size_t pagesBefore = 0;
  for (auto _ : state) {
    Ops::Call("Menu.CustomizeMenu");
    Frames(20);
    for (const char* p : panels) {
      Ops::Call(std::string("Customize.Customize") + p);
      Frames(20);
      for (int entry = 0; entry < 6; ++entry) {
        Ops::Call(std::string("Customize.Select") + p, entry);
        Frames(2);
      }
      Ops::Call("Customize.SetCurrentCarOnly");
      Ops::Call("Menu.CustomizeMenu");
      Frames(20);
    }
    before = ResidentMB();
    pagesBefore = Font::Default() ? Font::Default()->pages().size() : 0;
    Application::lowMemory().Raise();
    Frames(1);
    after = ResidentMB();
  }
  state.counters["rss_before_MB"] = before;
  state.counters["rss_after_MB"] = after;
  state.counters["freed_MB"] = before - after;
  state.counters["font_pages_MB"] =
      static_cast<double>(pagesBefore) * Font::kPageSize * Font::kPageSize * 4 / (1 << 20);
  Engine::RemoveSystem(&render);
  Engine::Reset();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_LowMemoryNoticeInTheGarage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
