// Frame time of the two free-roam maps at 1280 x 720, off-screen on whatever
// GL ES the machine has (llvmpipe, a software renderer, on CI), with the car
// driving through the busiest part of each: the airport's airside road under
// the jet bridges past the terminal, the parked airliners and the tower; the
// city's street along the towers south of the centre. On high and low
// quality. Counters per frame:
//   fps         frames per second (the frame includes physics, the game's
//               updates, and waiting for the renderer to finish)
//   drawCalls   mesh and UI draw calls
//   culled      draws left out as out of view
//   triangles   triangles drawn
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/content.h"
#include "content/maps/free_roam_maps.h"
#include "platform/automation/automation.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/scene_render/render_system.h"
#include "platform/ui/canvas.h"
#include "settings/quality_choice.h"
#include "vehicle/car_scene_manager.h"

namespace {

using namespace orv;

// Holds the throttle the way a script's "car" step does.
class Throttle : public FrameSystem {
 public:
  void PollInput() override { Automation::OnCarInput().Raise({0.55f, 0, 0, 0, 0}); }
};

struct Route {
  Vector3 from;
  float yaw;
};

void RunMap(benchmark::State& state, int scene, Route route, int storedQuality) {
  const auto data = std::filesystem::temp_directory_path() / "orv-maps-bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  Engine::Reset();
  Application::SetAssetsPath(ORV_SOURCE_DIR);
  Application::SetPersistentDataPath(data.string());
  PlayerPrefs::Open((data / "prefs.json").string());
  PlayerPrefs::SetInt("firstCar", 1);
  PlayerPrefs::SetInt(QualityChoice::kPrefKey, storedQuality);
  QualityChoice::Apply(storedQuality);
  Screen::SetSize(1280, 720);
  RenderSystem render(nullptr, /*drawEveryFrame=*/true);
  Engine::AddSystem(&render);
  Throttle throttle;
  RegisterContent();
  SceneManager::LoadScene(scene);
  SceneManager::ProcessPendingLoads();
  Engine::RunFrame(1.0 / 60);
  CarSceneManager::TransportPlayerVehicle(route.from, Quaternion::Euler(0, route.yaw, 0));
  Engine::AddSystem(&throttle);
  // Warm up: shaders, first uploads, the merge of the scenery.
  for (int i = 0; i < 30; ++i) Engine::RunFrame(1.0 / 60);
  if (!render.renderer()) {
    state.SkipWithError("no off-screen GL ES");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    Engine::RunFrame(1.0 / 60);
    render.renderer()->WaitIdle();
    // Start the drive again before it leaves the busy part.
    if (++frames % 300 == 0)
      CarSceneManager::TransportPlayerVehicle(route.from, Quaternion::Euler(0, route.yaw, 0));
  }
  const RenderStats& s = render.lastStats();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["culled"] = s.culled;
  state.counters["triangles"] = s.triangles;
  Engine::RemoveSystem(&throttle);
  Engine::RemoveSystem(&render);
  Engine::Reset();
  std::filesystem::remove_all(data);
}

const Route kAirport{{60, 0.3f, 150}, -90};
const Route kCity{{-150, 0.3f, -80}, 90};

void BM_AirportHigh(benchmark::State& s) {
  RunMap(s, kAirportSceneIndex, kAirport, QualityChoice::kHigh);
}
void BM_AirportLow(benchmark::State& s) {
  RunMap(s, kAirportSceneIndex, kAirport, QualityChoice::kLow);
}
void BM_CityHigh(benchmark::State& s) { RunMap(s, kCitySceneIndex, kCity, QualityChoice::kHigh); }
void BM_CityLow(benchmark::State& s) { RunMap(s, kCitySceneIndex, kCity, QualityChoice::kLow); }

}  // namespace

BENCHMARK(BM_AirportHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_AirportLow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityLow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_MAIN();
