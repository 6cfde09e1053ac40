#pragma once
// The per-car record stored under "cd": the part state of every car model,
// indexed by car model (only element 0 is used in practice).
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "core/car_data_slots.h"

namespace orv {

struct CarData {
  std::vector<CarDataSlots> carDatas;
};

void to_json(nlohmann::json& j, const CarData& d);
void from_json(const nlohmann::json& j, CarData& d);

}  // namespace orv
