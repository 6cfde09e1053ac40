#pragma once
// The sun: a directional light along its object's forward axis, and the
// scene-wide ambient and fog settings.
#include "platform/core/component.h"
#include "platform/render/scene_lighting.h"

namespace orv {

class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  void OnEnable() override;
  void OnDisable() override;
  static Light* active();
};

class RenderSettings {
 public:
  // Ambient and fog of the active scene; the light's direction and colour
  // come from the active Light each frame.
  static SceneLighting& lighting();
  static void Reset();
};

}  // namespace orv
