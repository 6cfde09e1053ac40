#pragma once
// The parking scene (build index 1): the level chosen by the level index
// rule, the player's car at its start marker, the chase camera, the sun, and
// the mode panels, run by GameManagerParking.
#include <string>

namespace orv {

inline constexpr int kParkingSceneIndex = 1;
inline constexpr const char* kParkingCatalogue = "assets/data/levels/parking.json";

// Registers the scene, its level templates, its operations and the "car"
// member of state dumps.
void RegisterParkingScene();

}  // namespace orv
