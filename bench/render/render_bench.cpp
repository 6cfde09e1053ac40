// Frames per second of the demo scene at 1280x720, off-screen on whatever GL ES
// the machine has (llvmpipe on CI), and of a heavy scene: 200 more lit objects
// under a full UI (60 extra tiles, 20 extra labels).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/demo/demo_scene.h"
#include "platform/render/offscreen_surface.h"

namespace {

void RunScene(benchmark::State& state, orv::DemoOptions options) {
  std::string error;
  auto surface = orv::OffscreenSurface::Create(1280, 720, &error);
  if (!surface) {
    state.SkipWithError(("no off-screen GL ES: " + error).c_str());
    return;
  }
  orv::Renderer renderer(*surface);
  orv::DemoScene scene(orv::Font::Default(), options);
  float t = 0;
  // Warm up: shader compile, first uploads and glyph rasterisation.
  for (int i = 0; i < 3; ++i) scene.Frame(renderer, t);
  renderer.WaitIdle();
  for (auto _ : state) {
    scene.Frame(renderer, t);
    renderer.WaitIdle();
    t += 1.0f / 60.0f;
  }
  const orv::RenderStats& s = renderer.stats();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["uiBatches"] = s.uiBatches;
  state.counters["triangles"] = s.triangles;
  state.SetLabel(surface->rendererName());
}

void BM_DemoScene(benchmark::State& state) { RunScene(state, {}); }

void BM_TwoHundredObjectsUnderFullUi(benchmark::State& state) {
  orv::DemoOptions heavy;
  heavy.extraObjects = 200;
  heavy.extraUiQuads = 60;
  heavy.extraTexts = 20;
  RunScene(state, heavy);
}

}  // namespace

BENCHMARK(BM_DemoScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TwoHundredObjectsUnderFullUi)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_MAIN();
