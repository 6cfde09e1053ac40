#include "modes/generate_random_cars.h"

#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"

namespace orv {

void GenerateRandomCars::Start() {
  if (carData.cars.empty()) return;
  const int len = Random::Range(kMinCars, kMaxCars + 1);
  for (int i = 0; i < len && i < static_cast<int>(carPositions.size()); ++i) {
    GameObject* place = carPositions[static_cast<size_t>(i)].get();
    const auto& name =
        carData.cars[static_cast<size_t>(Random::Range(0, static_cast<int>(carData.cars.size())))];
    if (!place || !Template::Has(name)) {
      Debug::LogWarning("GenerateRandomCars: no place or no template \"" + name + "\"");
      continue;
    }
    spawned_.emplace_back(Instantiate(Template::Find(name), place->transform().position(),
                                      place->transform().rotation()));
  }
}

}  // namespace orv
