#pragma once
// Registers every scene, template and named operation of the game.
namespace orv {

void RegisterContent();
void RegisterDemoScene();
void RegisterTestGroundScene();

}  // namespace orv
