/*
 * Builds the test ground and advances it in steps of kStep. The constructor lays a floor whose top
 * is at y = 0 in both variants, AddBox adds static obstacles, and AddCar places a car and lets it
 * settle. AddCar and RunUntil step the world through Run, which keeps `time` in line with the
 * steps taken since AddCar last reset it.
 */
#include "platform/physics/car_track.h"

namespace orv::test {

CarTrack::CarTrack(bool meshFloor) {
  presets.LoadFile(CarPresets::kDefaultPath);
  if (!meshFloor) {
    AddBox({0, -0.5f, 0}, {600, 0.5f, 600});
    return;
  }
  // A grid of 20 m squares, two triangles each, like a track's road mesh.
  std::vector<Vector3> verts;
  std::vector<std::uint32_t> idx;
  const int n = 60;
  const float cell = 20.0f, origin = -n * cell * 0.5f;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) verts.push_back({origin + x * cell, 0, origin + z * cell});
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      // Corners of one square: a and b along x, c and d one row further in z. For x = 0, z = 1
      // they are 61, 62, 122 and 123.
      std::uint32_t a = static_cast<std::uint32_t>(z * (n + 1) + x), b = a + 1,
                    c = a + static_cast<std::uint32_t>(n + 1), d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  }
  RigidBodyDesc desc;
  desc.type = BodyType::Static;
  desc.shapes = {ColliderShape::TriangleMesh(std::move(verts), std::move(idx))};
  world.CreateBody(desc);
}

BodyId CarTrack::AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
  RigidBodyDesc desc;
  desc.type = BodyType::Static;
  desc.shapes = {ColliderShape::Box(halfExtents)};
  desc.position = center;
  desc.rotation = rotation;
  return world.CreateBody(desc);
}

CarSimulation& CarTrack::AddCar(Vector3 position, int preset, Quaternion rotation) {
  // The new car replaces the earlier one, so references to that one end here.
  car = std::make_unique<CarSimulation>(world, presets.Get(preset), Pose{position, rotation});
  Run(1.0f);  // settle on the springs
  time = 0;
  return *car;
}

void CarTrack::Run(float seconds, const std::function<void(float)>& each) {
  // 1.0f / kStep falls just under 120 in float; without the 0.5, truncation would give 119 steps.
  const int steps = static_cast<int>(seconds / kStep + 0.5f);
  for (int i = 0; i < steps; ++i) {
    if (each) each(time);
    world.Step(kStep);
    time += kStep;
  }
}

// `until` is tested before each step, so a condition that already holds returns 0.
float CarTrack::RunUntil(float limit, const std::function<bool()>& until,
                         const std::function<void(float)>& each) {
  const float start = time;
  while (time - start < limit && !until()) Run(kStep, each);
  return time - start;
}

float Uprightness(const CarSimulation& car) { return (car.pose().rotation * Vector3::up()).y; }

}  // namespace orv::test
