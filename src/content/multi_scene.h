#pragma once
// The online room's scene "Multi" (build index 8): a ground where every
// player's networked car "0" stands dressed in its owner's look, with a way
// back to the menu, and the car template itself.
namespace orv {

inline constexpr int kMultiSceneIndex = 8;

// Registers the scene, the "0" template, the room's operations and the
// "online" dump member.
void RegisterMultiScene();

}  // namespace orv
