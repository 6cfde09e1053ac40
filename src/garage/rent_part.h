#pragma once
// One entry rented for the rest of a menu visit by watching a rewarded ad.
#include <cstdint>

#include "core/car_parts.h"

namespace orv {

struct RentPart {
  CarParts type = CarParts::SPOILER;
  std::int32_t index = 0;
};

}  // namespace orv
