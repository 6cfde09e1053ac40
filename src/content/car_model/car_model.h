#pragma once
// The player's car as code-built meshes: a small three-box saloon with
// opening doors and boot lid, two boot-lid and two boot-interior variants,
// two grill shapes, plates, windows, the sticker and the attachment points of
// spoiler, hood and exhaust. The body's texture coordinates put its left side,
// top and right side in vertical strips of the texture starting at x 0, 0.3
// and 0.7, where the decal layers are drawn.
//
// Car space: x right, y up, z forward, origin on the ground under the centre;
// wheel centres at (+-kWheelX, kWheelRadius, +-kWheelZ).
#include "platform/core/game_object.h"
#include "platform/scene_render/text_mesh.h"

namespace orv::car_model {

inline constexpr float kWheelX = 0.775f;
inline constexpr float kWheelZ = 1.2f;
inline constexpr float kWheelRadius = 0.3f;

struct Options {
  // The garage's two switchable grill shapes; the driven car takes its grill
  // as a part copy instead.
  bool grillShapes = true;
  // Four wheel objects "FL", "FR", "RL", "RR" at the wheel centres (the
  // garage car); the driven car has its own wheel points.
  bool wheelPoints = true;
};

struct Parts {
  GameObject* root = nullptr;
  GameObject* body = nullptr;  // everything but the wheels
  GameObject* wheels[4] = {};  // FL, FR, RL, RR when asked for
  GameObject* spoiler = nullptr;
  GameObject* hood = nullptr;
  GameObject* exhaust = nullptr;
  GameObject* sticker = nullptr;
  GameObject* baggage = nullptr;
  GameObject* doorL = nullptr;
  GameObject* doorR = nullptr;
  GameObject* baggageDoor1 = nullptr;
  GameObject* baggageDoor2 = nullptr;
  GameObject* baggageInside1 = nullptr;
  GameObject* baggageInside2 = nullptr;
  GameObject* grill0 = nullptr;
  GameObject* grill1 = nullptr;
  TextMesh* plateTextF = nullptr;
  TextMesh* plateTextB = nullptr;
  TextMesh* windowText = nullptr;
};

// Builds the car under `parent` as an object named `name`.
Parts Build(GameObject* parent, const char* name, const Options& options = {});

}  // namespace orv::car_model
