#pragma once
// What the keyboard and a gamepad ask of the car this frame: arrows or WASD,
// Space or pad A for the handbrake, Left Shift or pad X for boost, the
// triggers as pedals and the left stick for steering.
namespace orv {

struct KeyboardDriveInput {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0, boost = 0;

  static KeyboardDriveInput Read();
};

}  // namespace orv
