#pragma once
// Paints one material with the owned car's body colour on its first frame.
#include <memory>

#include "core/color_data.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace orv {

class VehiclePaint : public Component {
 public:
  ColorData carPaintData;  // the game's body colours unless set
  std::shared_ptr<Material> carMaterial;
  int paintIndex = 0;

  VehiclePaint();
  void Start() override;
};

}  // namespace orv
