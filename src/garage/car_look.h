#pragma once
// What the appearance components share: the catalogue tables they index and
// the fitted entries they dress a car with.
#include <memory>

#include "core/car_data_slots.h"
#include "core/color_data.h"
#include "core/exhaust_data.h"
#include "core/grill_data.h"
#include "core/hood_data.h"
#include "core/rim_data.h"
#include "core/spoiler_data.h"
#include "core/sticker_data.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace orv {

class GameObject;

struct CarLook {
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

  // The tables default to the game's catalogue.
  CarLook();
  // Takes the fitted entries of car 0 from the live per-car record.
  void TakeFittedFromLiveRecord();
};

}  // namespace orv
