#pragma once
// The stunt scene (build index 7): the course chosen by the level index
// rule, the player's car at the fixed start, the reset button, the
// checkpoint notice, the continue offer and the mode panels, run by
// GameManagerStunt.
namespace orv {

inline constexpr int kStuntSceneIndex = 7;
inline constexpr const char* kStuntCatalogue = "assets/data/levels/stunt.json";

void RegisterStuntScene();

}  // namespace orv
