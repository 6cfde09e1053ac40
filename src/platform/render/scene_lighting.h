#pragma once
// The light of a scene: one directional light, a sky/ground ambient and fog.
#include "platform/core/math.h"

namespace orv {

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct SceneLighting {
  // The direction the light travels (from the sun towards the ground).
  Vector3 lightDirection = Vector3(0.3f, -1.0f, 0.45f).normalized();
  Color lightColor{1.0f, 0.96f, 0.88f, 1};
  float lightIntensity = 1.0f;
  // Ambient blends from ground (surfaces facing down) to sky (facing up).
  Color ambientSky{0.42f, 0.46f, 0.52f, 1};
  Color ambientGround{0.26f, 0.25f, 0.24f, 1};
  FogMode fogMode = FogMode::Off;
  Color fogColor{0.72f, 0.78f, 0.84f, 1};
  float fogStart = 30.0f;  // linear fog
  float fogEnd = 200.0f;
  float fogDensity = 0.01f;  // exponential fog

  void SetLightRotation(Quaternion rotation) { lightDirection = rotation * Vector3::forward(); }
};

}  // namespace orv
