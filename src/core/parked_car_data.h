#pragma once
// Templates of the parked traffic, picked at random.
#include <string>
#include <vector>

namespace orv {

struct ParkedCarData {
  std::vector<std::string> cars;
};

}  // namespace orv
