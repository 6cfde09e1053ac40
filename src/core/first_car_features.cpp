#include "core/first_car_features.h"

#include <nlohmann/json.hpp>

#include "core/stored_number.h"

namespace orv {

namespace {
template <class E>
void ReadEnumIf(const nlohmann::json& j, const char* key, E& out) {
  auto value = static_cast<std::int32_t>(out);
  ReadStoredNumber(j, "fc", key, value, OutOfRange::Refuse);
  out = static_cast<E>(value);
}
}  // namespace

void to_json(nlohmann::json& j, const FirstCarFeatures& f) {
  j = nlohmann::json{{"model", static_cast<std::int32_t>(f.model)},
                     {"year", f.year},
                     {"fuelType", static_cast<std::int32_t>(f.fuelType)},
                     {"km", f.km},
                     {"hp", static_cast<std::int32_t>(f.hp)},
                     {"cc", static_cast<std::int32_t>(f.cc)}};
}

void from_json(const nlohmann::json& j, FirstCarFeatures& f) {
  if (!j.is_object())
    throw nlohmann::json::type_error::create(302, "a first-car record is an object", &j);
  ReadEnumIf(j, "model", f.model);
  ReadStoredNumber(j, "fc", "year", f.year, OutOfRange::Clamp);
  ReadEnumIf(j, "fuelType", f.fuelType);
  ReadStoredNumber(j, "fc", "km", f.km, OutOfRange::Clamp);
  ReadEnumIf(j, "hp", f.hp);
  ReadEnumIf(j, "cc", f.cc);
}

}  // namespace orv
