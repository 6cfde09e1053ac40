#pragma once
// One advert row of the first-car marketplace: its picture, title and
// advertised price, and the button that opens its details.
#include <string>

#include "core/first_car_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orv {

class FirstCarContent : public Component {
 public:
  FirstCarData carData;
  Ref<Image> smallImg;
  Ref<Text> advertTitle, priceTitle;
  Ref<Button> examineBtn;

  // Fills the marketplace's detail panel with this advert and shows it.
  void Examine();
  // The advert's title in the player's language ("language" 1: Turkish).
  std::string GetTitle() const;

  void Start() override;
};

}  // namespace orv
