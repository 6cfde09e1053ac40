#pragma once
// Gestures of the fingers on the screen, for game code that moves things by
// touch: which fingers count (those that did not begin over an on-screen
// control), their average movement this frame, the twist between two of
// them and the pinch of their spread.
//
//   auto fingers = FingerGestures::GetFingers();
//   Vector2 move = FingerGestures::ScreenDelta(fingers);    // pixels
//   float turn = FingerGestures::TwistDegrees(fingers);     // 0 under two fingers
//   float pinch = FingerGestures::PinchScale(fingers);      // 1 under two fingers
//
// On a desktop the mouse is finger 0 (left button); the wheel pinches
// (PinchScale) and dragging with the right button twists (TwistDegrees).
#include <vector>

#include "platform/core/math.h"

namespace orv {

struct Finger {
  int id = 0;
  Vector2 position;      // screen pixels, from the bottom-left
  Vector2 lastPosition;  // a frame ago
  bool startedOverGui = false;
};

class FingerGestures {
 public:
  // Starts watching where fingers begin (call before the first frame that
  // needs it; later calls do nothing).
  static void Ensure();
  // The fingers down now, without those that began over a control unless asked.
  static std::vector<Finger> GetFingers(bool includeStartedOverGui = false);
  // The average movement of the fingers since the last frame, in pixels.
  static Vector2 ScreenDelta(const std::vector<Finger>& fingers);
  // The turn in degrees (counter-clockwise positive) of the line between
  // the first two fingers since the last frame; with the right mouse button
  // held, the pointer's sideways movement instead.
  static float TwistDegrees(const std::vector<Finger>& fingers);
  // The ratio of the first two fingers' spread now to a frame ago; the mouse
  // wheel scales by 10 % a notch. 1 when nothing pinches.
  static float PinchScale(const std::vector<Finger>& fingers);
};

}  // namespace orv
