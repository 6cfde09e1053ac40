#pragma once
// What a sound source plays like; shared by clip voices and streams.
#include "platform/core/math.h"

namespace orv {

struct AudioSourceSettings {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback rate, 0.01..10; 2 is an octave up
  bool mute = false;    // silences, playback goes on
  bool loop = false;    // clip voices only; a stream plays what it is fed
  // 0 plays the sound flat (2D, position ignored); from 0.5 up it is placed at
  // `position` in the world (3D) and fades between the two distances.
  float spatialBlend = 0.0f;
  Vector3 position;
  float minDistance = 1.0f;    // full volume up to here
  float maxDistance = 500.0f;  // no further fading past here
};

}  // namespace orv
