#pragma once
// The first-car marketplace: five adverts drawn at random from the authored
// ones, a detail panel for the examined advert, and taking the car, which
// stamps the advert sold, stores its details, grants its parts for free and
// closes the marketplace for good ("firstCar" = 1). Taking costs nothing;
// the advertised price is only shown.
#include <vector>

#include "core/first_car_data.h"
#include "core/first_car_features.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/templates.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orv {

class FirstCarDetail : public Component {
 public:
  static constexpr int kShownAdverts = 5;
  static constexpr double kCloseDelay = 3.0;

  static inline Ref<FirstCarDetail> instance;

  // Authored advert rows, each carrying a FirstCarContent.
  std::vector<Template> adverts;
  Ref<GameObject> titleObj, scrollObj;
  Ref<GameObject> content;  // parent of the advert copies in the scroll view
  Ref<RectTransform> details;
  // The "sold" stamps for Turkish and for English, each with its sound.
  Ref<GameObject> soldTR, soldEN;
  Ref<Text> title, priceDetail, model, year, fuel, km, hp, cc, carColor;
  Ref<Image> bigImg;

  std::vector<int> list;  // the drawn advert numbers, in drawing order
  FirstCarFeatures firstCarFeatures;
  FirstCarData fcd;
  bool isSoldOut = false;

  void SetCarDetails(const FirstCarData& advert);
  void Back();
  void BuyThis();

  // Whether the player reads Turkish ("language" 1); English otherwise.
  static bool IsTurkish();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void RegisterOps();

 private:
  Routine CloseLater();
};

}  // namespace orv
