#include "garage/rent_car_part.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace orv {

RentCarPart* RentCarPart::Ensure() {
  if (RentCarPart* live = instance.get()) return live;
  GameObject* go = GameObject::Create(kObjectName);
  go->AddComponent<RentCarPart>();
  return instance.get();
}

void RentCarPart::Add(CarParts kind, int index) {
  if (RentCarPart* live = instance.get()) live->list.push_back(RentPart{kind, index});
}

bool RentCarPart::IsRented(CarParts kind, int index) {
  RentCarPart* live = instance.get();
  if (!live) return false;
  return std::any_of(live->list.begin(), live->list.end(),
                     [&](const RentPart& r) { return r.type == kind && r.index == index; });
}

void RentCarPart::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  list.clear();
}

}  // namespace orv
