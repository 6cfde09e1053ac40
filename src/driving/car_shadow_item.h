#pragma once
// One shadow mesh of a car, draped over the ground: a marker per vertex at
// its rest place, dropped each frame onto whatever lies below and lifted by
// `offsety`. The mesh drawn is a private copy; its vertex array is made once
// and reused.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/physics/physics_types.h"

namespace orv {

class Mesh;
class MeshRenderer;

class CarShadowItem {
 public:
  Ref<MeshRenderer> meshFilter;
  std::uint32_t targetLayerMask = kAllLayers;
  float maxDistance = 100;
  float offsety = 0.1f;
  float maxOffsety = 0.4f;
  bool testDebug = false;
  BodyId ignore = kNoBody;  // the car's own body: the rays pass through it

  std::vector<Vector3> defaultVertexPosition;
  std::vector<Ref<GameObject>> targets;
  std::vector<Vector3> vertex;
  float newOffsetY = 0;

  void Start();
  void Update();
  // Destroys the markers and the private mesh.
  void Destroy();

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace orv
