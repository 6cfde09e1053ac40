#pragma once
// The part state of one car model: the fitted entry of every part kind and
// which entries of each kind are owned.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "core/car_parts.h"

namespace orv {

struct CarDataSlots {
  bool iscu = false;  // carried in the record; nothing reads or sets it
  std::int32_t sp = 0, cc = 0, rm = 0, st = 0, hd = 0, ex = 0, bg = 0, wc = 0, gr = 0, es = 0;
  std::vector<bool> spoilers, colors, rims, stickers, hoods, exhausts, baggages, windowColors,
      grills, engineSounds;

  // The fitted entry and the ownership array of a kind, for code that works
  // on every kind alike.
  std::int32_t& fitted(CarParts kind);
  std::int32_t fitted(CarParts kind) const;
  std::vector<bool>& owned(CarParts kind);
  const std::vector<bool>& owned(CarParts kind) const;
  // Entry `entry` of the kind is owned; false outside the array.
  bool IsOwned(CarParts kind, int entry) const;
};

// Missing members keep their value; a missing array stays as it was (empty in
// a fresh record), which the merge reads as "not stored".
void to_json(nlohmann::json& j, const CarDataSlots& s);
void from_json(const nlohmann::json& j, CarDataSlots& s);

}  // namespace orv
