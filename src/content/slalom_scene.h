#pragma once
// The slalom scene (build index 2): the course chosen by the level index
// rule, the player's car at its start marker, the time left at the top of
// the screen and the mode panels, run by GameManagerSlalom.
namespace orv {

inline constexpr int kSlalomSceneIndex = 2;
inline constexpr const char* kSlalomCatalogue = "assets/data/levels/slalom.json";

void RegisterSlalomScene();

}  // namespace orv
