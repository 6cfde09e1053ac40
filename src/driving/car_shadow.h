#pragma once
// A car's soft blob shadow kept lying on the ground (kerbs, ramps, slopes):
// each shadow mesh is draped over whatever lies below it every frame, at a
// small height that a SceneCarShadow may set for the whole scene.
#include <vector>

#include "driving/car_shadow_item.h"
#include "platform/core/component.h"

namespace orv {

class CarShadow : public Component {
 public:
  bool testDebug = false;
  float offsety = 0.1f;
  float maxOffsety = 0.4f;
  float maxDistance = 100;
  std::uint32_t targetLayerMask = kAllLayers;
  std::vector<Ref<MeshRenderer>> meshFilters;
  std::vector<CarShadowItem> carShadowItems;

 private:
  // The body the rays pass through: the car's own (its rigid body, or the
  // static body of its collider).
  BodyId OwnBody() const;

 public:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // A soft dark blob `width` x `length` metres under a car: a grid whose
  // vertices fade out towards the rim, drawn transparent.
  static MeshRenderer* AddBlob(GameObject* car, float width, float length);
  // Puts a blob shadow on a car that has none yet.
  static CarShadow* Dress(GameObject* car, float width = 2.3f, float length = 4.7f);
};

}  // namespace orv
