#include "platform/scene_render/lamp_light.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

namespace {
constexpr Color kDark{0.05f, 0.05f, 0.05f, 1};
}

void LampLight::Start() {
  material_ = Material::Create("Unlit/Color");
  material_->name = "Lamp";
  if (auto* r = GetComponent<MeshRenderer>()) r->SetMaterial(material_);
  Apply(intensity);
}

void LampLight::LateUpdate() { Apply(intensity); }

void LampLight::OnDisable() { Apply(0); }

Color LampLight::shown() const { return material_ ? material_->color() : kDark; }

void LampLight::Apply(float level) {
  if (!material_) return;
  float t = std::clamp(level, 0.0f, 1.0f);
  material_->SetColor(Color{kDark.r + (color.r - kDark.r) * t, kDark.g + (color.g - kDark.g) * t,
                            kDark.b + (color.b - kDark.b) * t, 1});
}

}  // namespace orv
