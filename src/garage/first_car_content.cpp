#include "garage/first_car_content.h"

#include "core/utils.h"
#include "garage/first_car_detail.h"
#include "garage/first_car_picture.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv {

namespace {

const char* FuelKey(Enums::FuelType f) {
  return f == Enums::FuelType::gasAndLpg ? "gasAndLpg" : "gas";
}

// The value names of Enums::Color, which are also the keys of their texts.
const char* ColorKey(Enums::Color c) {
  static const char* const names[] = {"white",  "red",       "yellow", "green",    "beige",
                                      "blue",   "black",     "smoked", "burgundy", "pink",
                                      "orange", "turquoise", "purple"};
  int i = static_cast<int>(c);
  return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "white";
}

void Set(const Ref<Text>& t, const std::string& s) {
  if (Text* text = t.get()) text->text = s;
}

}  // namespace

std::string FirstCarContent::GetTitle() const {
  return FirstCarDetail::IsTurkish() ? carData.descriptionTR : carData.descriptionEN;
}

void FirstCarContent::Start() {
  if (Button* b = examineBtn.get()) {
    Ref<FirstCarContent> self(this);
    b->onClick.AddListener([self] {
      if (FirstCarContent* c = self.get()) c->Examine();
    });
  }
  if (Image* img = smallImg.get()) img->sprite = FirstCarPicture::Get(carData, false);
  Set(advertTitle, GetTitle());
  Set(priceTitle, Format::N0(carData.price));
}

void FirstCarContent::Examine() {
  FirstCarDetail* d = FirstCarDetail::instance.get();
  if (!d) return;
  if (RectTransform* panel = d->details.get()) panel->gameObject()->SetActive(true);
  if (Image* img = d->bigImg.get()) img->sprite = FirstCarPicture::Get(carData, true);
  Set(d->title, GetTitle());
  Set(d->priceDetail, Format::N0(carData.price));
  Set(d->model, Utils::GetCarModel(carData.model));
  Set(d->year, std::to_string(carData.year));
  const char* fuel = FuelKey(carData.fuelType);
  LocalizedText::Bind(d->fuel.get(), fuel, fuel);
  Set(d->km, Format::N0(carData.km));
  Set(d->hp, Utils::GetHorsePower(carData.hp));
  Set(d->cc, Utils::GetEngineCapacity(carData.cc));
  const char* color = ColorKey(carData.color);
  LocalizedText::Bind(d->carColor.get(), color, color);
  d->SetCarDetails(carData);
}

}  // namespace orv
