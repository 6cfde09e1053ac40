#pragma once
// The low-poly pieces parking levels are dressed with: traffic cones,
// striped barriers, concrete walls, parked cars, painted lines, and a stand-in
// body for the player's car while it has no garage look of its own.
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace orv {

class Material;
class Mesh;

class LevelMeshes {
 public:
  // A lit, flat-shaded material of one colour (shared per colour).
  static std::shared_ptr<Material> Paint(Color c, float gloss = 0.2f);
  // A solid between two horizontal rings of the same corner count (bottom at
  // y0, top at y1), flat shaded; rings are given as (x, z) corners.
  static std::shared_ptr<Mesh> Frustum(const std::vector<Vector2>& bottom,
                                       const std::vector<Vector2>& top, float y0, float y1);
  // A child holding a mesh at a local pose and scale.
  static GameObject* Part(GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                          std::shared_ptr<Material> material, Vector3 at, Vector3 scale = {1, 1, 1},
                          Quaternion rotation = {});
  static GameObject* Box(GameObject* parent, const char* name, Color color, Vector3 center,
                         Vector3 size);

  static void DressCone(GameObject* cone);
  static void DressBarrier(GameObject* barrier, float length);
  static void DressWall(GameObject* wall, float length, float height, float thickness);
  // Body, cabin, lights and wheels of a parked car, centred on its object.
  static void DressParkedCar(GameObject* car, Color body);
  // The player's car: the body on the object, a wheel on each wheel point.
  static void DressPlayerCar(GameObject* car, Color body);
  // A painted stripe on the ground between two points.
  static void Stripe(GameObject* parent, Vector2 from, Vector2 to, float width, Color color);

  // The body colours parked cars are painted in.
  static Color CarColor(int index);
};

}  // namespace orv
