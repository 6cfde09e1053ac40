#pragma once
// The pictures of the first-car adverts: a side view of the car in the
// advert's paint with its rims, spoiler and sticker, on a street backdrop.
// Painted once per picture name and kept for the run.
#include <memory>
#include <string>

#include "core/first_car_data.h"

namespace orv {

class Sprite;

class FirstCarPicture {
 public:
  // big: the detail panel's picture (16:9); otherwise the list's thumbnail.
  static std::shared_ptr<Sprite> Get(const FirstCarData& advert, bool big);
};

}  // namespace orv
