#pragma once
// The garage car's attachment points and switchable pieces. The garage
// controller dresses the car through these; the car model builder fills them.
//
// On Awake the wheel points FL, FR, RL, RR and the colliders `wc` are taken
// from the GarageVehicle on the same object (wheel 0 front left .. 3 rear
// right). A wheel's collider lives on its wheel object, so `wc[i]` is that
// object: camber turns it, and `SetSuspension` moves the body over it.
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/scene_render/text_mesh.h"

namespace orv {

class GarageVehicle;

class MenuCar : public Component {
 public:
  // Wheel colliders in the order front left, front right, rear left, rear right.
  std::array<Ref<GameObject>, 4> wc;
  Ref<GameObject> FL, FR, RL, RR;
  Ref<GameObject> spoiler, hood, exhaust;
  // A renderer whose main texture is the sticker.
  Ref<GameObject> sticker;
  // The boot lid, turned about its local x axis to open.
  Ref<GameObject> baggage;
  // Doors, turned about their local y axis to open.
  Ref<GameObject> doorL, doolR;
  Ref<TextMesh> plateTextF, plateTextB;
  Ref<TextMesh> windowText;
  Ref<GameObject> baggageDoor1, baggageDoor2, baggageInside1, baggageInside2;
  Ref<GameObject> grill0, grill1;
  // The body: it rises and sinks with the suspension; wheels stay on the floor.
  Ref<GameObject> body;
  std::shared_ptr<Material> carPaintMat, windowMat, carBodyMat;

  GarageVehicle* vehicle() const;
  // Suspension distance of the front (wheels 0, 1) or rear (2, 3) wheels;
  // the body follows at once.
  void SetSuspension(bool front, float distance);
  float suspension(bool front) const;

  void Awake() override;

 private:
  void PlaceBody();
};

}  // namespace orv
