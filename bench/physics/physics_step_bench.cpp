// Cost of one fixed physics step (1/120 s) per car, with several cars driving
// on a flat box floor or on a triangle-mesh track. Goal: 15 us per car per step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/physics/car_presets.h"
#include "platform/physics/car_simulation.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace orv;

void AddMeshTrack(PhysicsWorld& world) {
  // 1.2 km square of 10 m cells with a gentle swell, so rays meet real triangles.
  std::vector<Vector3> verts;
  std::vector<std::uint32_t> idx;
  const int n = 120;
  const float cell = 10.0f, origin = -n * cell * 0.5f;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      verts.push_back({origin + x * cell, 0.05f * ((x + z) % 3), origin + z * cell});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      auto a = static_cast<std::uint32_t>(z * (n + 1) + x), b = a + 1,
           c = a + static_cast<std::uint32_t>(n + 1), d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  RigidBodyDesc desc;
  desc.type = BodyType::Static;
  desc.shapes = {ColliderShape::TriangleMesh(std::move(verts), std::move(idx))};
  world.CreateBody(desc);
}

void BM_PhysicsStepPerCar(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  const bool mesh = state.range(1) != 0;
  PhysicsWorld world;
  if (mesh) {
    AddMeshTrack(world);
  } else {
    RigidBodyDesc floor;
    floor.type = BodyType::Static;
    floor.shapes = {ColliderShape::Box({600, 0.5f, 600})};
    floor.position = {0, -0.5f, 0};
    world.CreateBody(floor);
  }
  CarPresets presets;
  std::vector<std::unique_ptr<CarSimulation>> fleet;
  for (int i = 0; i < cars; ++i) {
    const Vector3 at{static_cast<float>(i % 5) * 30.0f - 60.0f, 0.2f,
                     static_cast<float>(i / 5) * 30.0f - 60.0f};
    fleet.push_back(std::make_unique<CarSimulation>(world, presets.Get(0), Pose{at, {}}));
  }
  for (auto& car : fleet) car->inputs = {0.5f, 0, 0, 0, 0.3f};
  for (int i = 0; i < 240; ++i) world.Step(PhysicsWorld::kDefaultFixedStep);  // get them rolling

  for (auto _ : state) {
    world.Step(PhysicsWorld::kDefaultFixedStep);
    benchmark::ClobberMemory();
  }
  state.counters["per_car_step"] =
      benchmark::Counter(static_cast<double>(cars) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(mesh ? "mesh track" : "box floor");
}

BENCHMARK(BM_PhysicsStepPerCar)
    ->ArgNames({"cars", "mesh"})
    ->ArgsProduct({{1, 6, 20}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
