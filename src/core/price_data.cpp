#include "core/price_data.h"

#include <cstddef>

namespace orv {

namespace {
std::int32_t At(const std::vector<std::int32_t>& prices, int entry) {
  return entry >= 0 && static_cast<size_t>(entry) < prices.size()
             ? prices[static_cast<size_t>(entry)]
             : 0;
}
}  // namespace

std::int32_t PriceData::PriceOf(CarParts kind, int entry) const {
  switch (kind) {
    case CarParts::SPOILER:
      return At(spoilerPrices, entry);
    case CarParts::CAR_COLOR:
      return carColorPrice;
    case CarParts::RIM:
      return At(rimPrices, entry);
    case CarParts::STICKER:
      return stickerPrice;
    case CarParts::HOOD:
      return At(hoodPrices, entry);
    case CarParts::EXHAUST:
      return At(exhaustPrices, entry);
    case CarParts::BAGGAGE:
      return At(baggagePrices, entry);
    case CarParts::WINDOW_COLOR:
      return At(windowColorPrices, entry);
    case CarParts::GRILL:
      return At(grillPrices, entry);
    case CarParts::ENGINE_SOUND:
      return At(engineSoundPrices, entry);
  }
  return 0;
}

}  // namespace orv
