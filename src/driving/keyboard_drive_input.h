#pragma once
// The one key map of driving: what the keyboard and a gamepad ask of the car
// this frame. Arrows or WASD, Space or pad A for the handbrake, Left Shift or
// pad X for boost, the triggers as pedals and the left stick for steering;
// H or pad Y sounds the horn, L switches the low beams, C the camera view.
// `steer` is the larger of the two; the keys' share is all or nothing and the
// driving controls wind it in over time (KeySteering).
namespace orv {

struct KeyboardDriveInput {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0, boost = 0;
  float keySteer = 0;    // -1, 0 or 1 from the arrows or A/D
  float stickSteer = 0;  // the left stick past its dead zone
  bool horn = false, lights = false, camera = false;  // pressed this frame

  static KeyboardDriveInput Read();
};

}  // namespace orv
