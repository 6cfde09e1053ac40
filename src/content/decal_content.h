#pragma once
// The authored decal system: the decal images' folder for the asset loader,
// the layer template "DecalLayer", the garage's three body areas and the
// decal controller of the menu scene, and the saved picture on the player's
// driven car.
#include <vector>

#include "decals/uv_area.h"

namespace orv {

class GameObject;

// The car body's three decal areas: left side, top, right side.
std::vector<UVArea> GarageDecalAreas();

// Mounts the images, registers the template, the operations and the
// "decals" dump member.
void RegisterDecalContent();
// The garage's decal controller over the shared car paint, and the editor's
// screen in `canvas`'s "DecalCanvas" (menu scene).
void BuildDecalsController(GameObject* canvas);
// Puts the saved decal picture on a driven car built from "PlayerCar":
// every driving scene gets it through that template.
void AddDecalPicture(GameObject* car);

}  // namespace orv
