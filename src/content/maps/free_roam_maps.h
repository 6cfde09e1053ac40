#pragma once
// The two free-roam scenes: the airport (build index 4) and the city (5).
// Each map is built by its own builder into a MapKit; the scene around it
// (camera, sun and fog, the mode panels, the driving controls, the pickup
// and parked-car templates) is the same for both.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace orv {

class MapKit;

inline constexpr int kAirportSceneIndex = 4;
inline constexpr int kCitySceneIndex = 5;
inline constexpr const char* kMoneyTemplate = "MoneyPickup";

// What a map builder hands back to its scene.
struct MapLayout {
  GameObject* moneyPos = nullptr;             // parent of the MoneyPos spots
  std::vector<Ref<GameObject>> carPositions;  // parked-car places
  Color sky{0.64f, 0.77f, 0.90f, 1};
  float fogStart = 120;  // metres; the end follows the draw distance
  float fogEnd = 480;
};

MapLayout BuildAirportMap(MapKit& kit);
MapLayout BuildCityMap(MapKit& kit);

// Registers both scenes, the pickup and the parked-car templates.
void RegisterFreeRoamScenes();

}  // namespace orv
