#pragma once
// Behaviour presets of the car, chosen by the behaviour index of the settings
// (0 normal, 1 sporty, 2 drift-friendly). Compiled defaults, overridden by a
// JSON file: {"presets": [{"name": "normal", "mass": 1050, "front": {...}}, ...]}.
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/car_params.h"

namespace orv {

class CarPresets {
 public:
  static constexpr const char* kDefaultPath = "assets/data/car_presets.json";

  // The compiled table.
  CarPresets();

  // Replaces the table by the file's presets, each starting from the compiled
  // defaults. A missing or broken file keeps the compiled table and logs why.
  bool LoadFile(const std::string& path);
  bool LoadJson(std::string_view text, std::string_view source = "json");

  int count() const { return static_cast<int>(presets_.size()); }
  // Out-of-range indices fall back to preset 0 with a warning.
  const CarParams& Get(int index) const;

 private:
  std::vector<CarParams> presets_;
};

}  // namespace orv
