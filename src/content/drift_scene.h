#pragma once
// The drift scene (build index 3, "Drift"): the track and barrier map of the
// level chosen by the level index rule, the player's car at its start
// marker, the countdown, the score and the chain display, and the result
// panels, run by GameManagerDrift.
namespace orv {

inline constexpr int kDriftSceneIndex = 3;
inline constexpr const char* kDriftCatalogue = "assets/data/levels/drift.json";

void RegisterDriftScene();

}  // namespace orv
