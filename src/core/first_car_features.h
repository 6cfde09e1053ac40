#pragma once
// The first-car record stored under "fc": the advertised details of the car
// taken on the first start.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "core/enums.h"

namespace orv {

struct FirstCarFeatures {
  Enums::CarModel model = Enums::CarModel::_14;
  std::int32_t year = 0;
  Enums::FuelType fuelType = Enums::FuelType::gas;
  std::int32_t km = 0;
  Enums::HorsePower hp = Enums::HorsePower::_51_71;
  Enums::EngineCapacity cc = Enums::EngineCapacity::_1372;
};

// The enumerations are stored as their numbers.
void to_json(nlohmann::json& j, const FirstCarFeatures& f);
void from_json(const nlohmann::json& j, FirstCarFeatures& f);

}  // namespace orv
