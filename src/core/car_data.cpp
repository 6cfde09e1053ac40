#include "core/car_data.h"

#include <nlohmann/json.hpp>

namespace orv {

void to_json(nlohmann::json& j, const CarData& d) { j = nlohmann::json{{"carDatas", d.carDatas}}; }

void from_json(const nlohmann::json& j, CarData& d) {
  if (!j.is_object())
    throw nlohmann::json::type_error::create(302, "a per-car record is an object", &j);
  if (j.contains("carDatas")) j.at("carDatas").get_to(d.carDatas);
}

}  // namespace orv
