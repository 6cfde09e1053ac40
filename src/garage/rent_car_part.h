#pragma once
// The rent list of a menu visit. It lives on a scene object named "Rent" in
// the menu scene, so leaving the menu discards every rent; entries are only
// appended (the same entry may appear twice).
#include <vector>

#include "garage/rent_part.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class RentCarPart : public Component {
 public:
  static constexpr const char* kObjectName = "Rent";

  static inline Ref<RentCarPart> instance;
  std::vector<RentPart> list;

  // Creates the "Rent" object in the active scene unless a list lives already.
  static RentCarPart* Ensure();
  // Appends (kind, index) to the live list; nothing without one.
  static void Add(CarParts kind, int index);
  // Whether the live list holds (kind, index); false without a list.
  static bool IsRented(CarParts kind, int index);

  void Awake() override;
};

}  // namespace orv
