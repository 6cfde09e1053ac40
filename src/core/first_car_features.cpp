#include "core/first_car_features.h"

#include <nlohmann/json.hpp>

namespace orv {

namespace {
template <class E>
void ReadEnumIf(const nlohmann::json& j, const char* key, E& out) {
  if (j.contains(key)) out = static_cast<E>(j.at(key).get<std::int32_t>());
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
  if (j.contains("year")) j.at("year").get_to(f.year);
  ReadEnumIf(j, "fuelType", f.fuelType);
  if (j.contains("km")) j.at("km").get_to(f.km);
  ReadEnumIf(j, "hp", f.hp);
  ReadEnumIf(j, "cc", f.cc);
}

}  // namespace orv
