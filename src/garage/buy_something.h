#pragma once
// The two ways an entry becomes owned: buying it with money and the free
// grant of the first car. Both fit the entry on car `carIndex` of the live
// per-car record; only the nine dressing kinds (spoiler to grill) have
// ownership there, so engine sounds and other values only pay.
#include "core/car_parts.h"

namespace orv {

// Takes `price` from the money without comparing (the garage asks first),
// hides the buy button, marks the entry owned and fitted, then writes the
// per-car and the progress record.
void BuySomething(CarParts kind, int carIndex, int price, int partIndex);

// Marks the entry owned and fitted at no cost; writes nothing (the caller
// saves once it has granted everything).
void GetFreeSomething(CarParts kind, int carIndex, int partIndex);

// Spoiler to grill: the kinds with fitted entries and ownership flags.
constexpr bool IsDressingKind(CarParts kind) {
  return kind >= CarParts::SPOILER && kind <= CarParts::GRILL;
}

}  // namespace orv
