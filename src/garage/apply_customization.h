#pragma once
// Dresses the driven car of a single-player scene from the saved look, on
// its first frame: S1 to S8 (with the "Drift" paint) after the balance rule.
// The authored fields are filled by the car's template; the catalogue
// tables default to the game's catalogue.
#include <memory>

#include "core/color_data.h"
#include "core/exhaust_data.h"
#include "core/grill_data.h"
#include "core/hood_data.h"
#include "core/rim_data.h"
#include "core/spoiler_data.h"
#include "core/sticker_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace orv {

class CarController;

class ApplyCustomization : public Component {
 public:
  SpoilerData spoilerData;
  ColorData carColorData;
  RimData rimData;
  StickerData stickerData;
  HoodData hoodData;
  ExhaustData exhaustData;
  ColorData windowColorData;
  GrillData grillData;
  Ref<GameObject> sticker;
  Ref<GameObject> spoilerTransform, exhaustTransform;
  std::shared_ptr<Material> carMaterial, windowMaterial;

  int rimIndex = 0, spoilerIndex = 0, carColorIndex = 0, stickerIndex = 0, hoodIndex = 0,
      exhaustIndex = 0, windowIndex = 0, grillIndex = 0;
  float camber = 0, suspensionFront = 0.24f, suspensionBack = 0.24f;
  Ref<CarController> car;

  ApplyCustomization();
  void Start() override;
};

}  // namespace orv
