#include "core/car_data_slots.h"

#include <nlohmann/json.hpp>

#include "core/stored_number.h"

namespace orv {

namespace {
template <class T>
void ReadIf(const nlohmann::json& j, const char* key, T& out) {
  if (j.contains(key)) j.at(key).get_to(out);
}

struct KindKeys {
  const char* fitted;
  const char* owned;
};
// In CarParts order.
constexpr KindKeys kKeys[kCarPartKinds] = {
    {"sp", "spoilers"}, {"cc", "colors"},      {"rm", "rims"},     {"st", "stickers"},
    {"hd", "hoods"},    {"ex", "exhausts"},    {"bg", "baggages"}, {"wc", "windowColors"},
    {"gr", "grills"},   {"es", "engineSounds"}};
}  // namespace

std::int32_t& CarDataSlots::fitted(CarParts kind) {
  switch (kind) {
    case CarParts::SPOILER:
      return sp;
    case CarParts::CAR_COLOR:
      return cc;
    case CarParts::RIM:
      return rm;
    case CarParts::STICKER:
      return st;
    case CarParts::HOOD:
      return hd;
    case CarParts::EXHAUST:
      return ex;
    case CarParts::BAGGAGE:
      return bg;
    case CarParts::WINDOW_COLOR:
      return wc;
    case CarParts::GRILL:
      return gr;
    case CarParts::ENGINE_SOUND:
      return es;
  }
  return sp;
}

std::int32_t CarDataSlots::fitted(CarParts kind) const {
  return const_cast<CarDataSlots*>(this)->fitted(kind);
}

std::vector<bool>& CarDataSlots::owned(CarParts kind) {
  switch (kind) {
    case CarParts::SPOILER:
      return spoilers;
    case CarParts::CAR_COLOR:
      return colors;
    case CarParts::RIM:
      return rims;
    case CarParts::STICKER:
      return stickers;
    case CarParts::HOOD:
      return hoods;
    case CarParts::EXHAUST:
      return exhausts;
    case CarParts::BAGGAGE:
      return baggages;
    case CarParts::WINDOW_COLOR:
      return windowColors;
    case CarParts::GRILL:
      return grills;
    case CarParts::ENGINE_SOUND:
      return engineSounds;
  }
  return spoilers;
}

const std::vector<bool>& CarDataSlots::owned(CarParts kind) const {
  return const_cast<CarDataSlots*>(this)->owned(kind);
}

bool CarDataSlots::IsOwned(CarParts kind, int entry) const {
  const auto& a = owned(kind);
  return entry >= 0 && static_cast<size_t>(entry) < a.size() && a[static_cast<size_t>(entry)];
}

void to_json(nlohmann::json& j, const CarDataSlots& s) {
  j = nlohmann::json::object();
  j["iscu"] = s.iscu;
  for (int k = 0; k < kCarPartKinds; ++k) j[kKeys[k].fitted] = s.fitted(static_cast<CarParts>(k));
  for (int k = 0; k < kCarPartKinds; ++k) j[kKeys[k].owned] = s.owned(static_cast<CarParts>(k));
}

void from_json(const nlohmann::json& j, CarDataSlots& s) {
  if (!j.is_object())
    throw nlohmann::json::type_error::create(302, "a car's part state is an object", &j);
  ReadIf(j, "iscu", s.iscu);
  for (int k = 0; k < kCarPartKinds; ++k) {
    auto kind = static_cast<CarParts>(k);
    ReadStoredNumber(j, "cd", kKeys[k].fitted, s.fitted(kind), OutOfRange::Refuse);
    ReadIf(j, kKeys[k].owned, s.owned(kind));
  }
}

}  // namespace orv
