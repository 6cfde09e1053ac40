#pragma once
// Prices of every part entry and of the two free-roam maps.
#include <cstdint>
#include <vector>

#include "core/car_parts.h"

namespace orv {

struct PriceData {
  std::vector<std::int32_t> carPrices;  // not read by any operation
  std::vector<std::int32_t> spoilerPrices;
  std::int32_t carColorPrice = 0;  // every body colour costs the same
  std::vector<std::int32_t> rimPrices;
  std::int32_t stickerPrice = 0;  // every sticker costs the same
  std::vector<std::int32_t> hoodPrices, exhaustPrices, baggagePrices, windowColorPrices,
      grillPrices, engineSoundPrices;
  std::int32_t airportPrice = 0;
  std::int32_t cityPrice = 0;

  // Price of entry `entry` of a kind; 0 outside the table.
  std::int32_t PriceOf(CarParts kind, int entry) const;
};

}  // namespace orv
