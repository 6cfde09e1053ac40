#pragma once
// A small lamp of the scene (an interior or panel light): switched on while
// the component is enabled, it makes its object's mesh glow in `color` scaled
// by `intensity`; switched off, or at intensity 0, the lamp is dark. The mesh
// gets a material of its own, so lamps sharing a mesh glow independently.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

class Material;

class LampLight : public Component {
 public:
  Color color{1.0f, 0.92f, 0.72f, 1};
  float intensity = 1;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  // The colour the lamp shows now.
  Color shown() const;

 private:
  void Apply(float level);
  std::shared_ptr<Material> material_;
};

}  // namespace orv
