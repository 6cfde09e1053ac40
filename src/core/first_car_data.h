#pragma once
// One advert of the first-car marketplace.
#include <cstdint>
#include <string>

#include "core/enums.h"

namespace orv {

struct FirstCarData {
  std::string carSpriteSmall, carSpriteBig;  // picture names: list and detail
  std::string descriptionEN, descriptionTR;  // advert title
  std::int32_t price = 0;                    // shown only; the first car is free
  Enums::CarModel model = Enums::CarModel::_14;
  std::int32_t year = 0;
  Enums::FuelType fuelType = Enums::FuelType::gas;
  std::int32_t km = 0;
  Enums::HorsePower hp = Enums::HorsePower::_51_71;
  Enums::EngineCapacity cc = Enums::EngineCapacity::_1372;
  Enums::Color color = Enums::Color::white;
  // The parts that come with the car; 0 is the stock entry.
  std::int32_t spoilerIndex = 0, colorIndex = 0, rimIndex = 0, stickerIndex = 0, hoodIndex = 0,
               exhaustIndex = 0, baggageIndex = 0, windowColorIndex = 0, grillIndex = 0;
};

}  // namespace orv
