// Frame cost of the engine core: many objects, some updating components and
// running tweens, no backends.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"

namespace orv {
namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime() * 90.0f; }
};

struct Idle : Component {};

void Populate(int objects, int updating, int tweens) {
  Engine::Reset();
  SceneManager::CreateEmptyScene("Bench");
  GameObject* root = GameObject::Create("Root");
  for (int i = 0; i < objects; ++i) {
    GameObject* go = GameObject::Create("O", i % 10 == 0 ? nullptr : root);
    if (i < updating) go->AddComponent<Spinner>();
    else go->AddComponent<Idle>();
    if (i < tweens) Tween::Scale(go, {2, 2, 2}, 1.0f).SetLoopPingPong();
  }
  Engine::RunFrame(1.0 / 60.0);  // Start
}

void BM_CoreFrame(benchmark::State& state) {
  int updating = static_cast<int>(state.range(0));
  int tweens = static_cast<int>(state.range(1));
  Populate(10000, updating, tweens);
  for (auto _ : state) Engine::RunFrame(1.0 / 60.0);
  state.counters["ns_per_update"] = benchmark::Counter(
      static_cast<double>(updating), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::Reset();
}
// 10,000 objects with (updating components, running tweens).
BENCHMARK(BM_CoreFrame)->Args({0, 0})->Args({2000, 0})->Args({0, 500})->Args({2000, 500})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
