#pragma once
// The player's car as a template: a chassis collider, the rigid body, the
// CarController and the four wheel points. Visual meshes are added as child
// objects by the garage and the renderer.
#include "platform/core/game_object.h"

namespace orv {

inline constexpr const char* kPlayerCarTemplate = "PlayerCar0";

GameObject* BuildPlayerCar(GameObject* parent);
// Registers "PlayerCar0".
void RegisterCarTemplates();

}  // namespace orv
