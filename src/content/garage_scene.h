#pragma once
// The garage the menu scene shows: floor, walls, lights, the turntable with
// the car in the middle, and the main camera orbiting it.
#include "platform/core/game_object.h"

namespace orv {

class MenuCar;
class UIManager;

struct GarageScene {
  GameObject* car = nullptr;  // carries MenuCar and GarageVehicle
  MenuCar* menuCar = nullptr;
  GameObject* camera = nullptr;
};

// Builds the garage into the active scene (call from the menu builder). With
// the menu's registry it also binds the door, boot and plate controls and
// installs the menu's door and camera hooks.
GarageScene BuildGarageScene(UIManager* ui = nullptr);

}  // namespace orv
