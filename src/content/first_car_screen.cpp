// The first-car marketplace, shown over the menu until a first car has been
// taken: the advert list in a scroll view, the detail panel with the take
// button and the two "sold" stamps, and one advert row template per
// authored advert ("FirstCarAdvert0", ...).
#include <memory>
#include <string>

#include "content/menu_scene.h"
#include "core/catalogue.h"
#include "garage/first_car_content.h"
#include "garage/first_car_detail.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/templates.h"
#include "platform/render/sprite.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_factory.h"
#include "settings/localization.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv {

namespace {

constexpr Color kCard{0.17f, 0.21f, 0.29f, 1};
constexpr Color kStampRed{0.84f, 0.10f, 0.12f, 1};
constexpr Vector2 kRowSize{1040, 132};

std::string AdvertTemplateName(int i) { return "FirstCarAdvert" + std::to_string(i); }

const std::shared_ptr<const AudioClip>& StampClip() {
  static const std::shared_ptr<const AudioClip> clip =
      AudioClip::Load(Application::AssetPath("assets/sounds/crash_thud.wav"));
  return clip;
}

// One advert row: picture, title, price, and the button that examines it.
GameObject* BuildAdvertRow(GameObject* parent, int advert) {
  const auto& adverts = Catalogue::Get().firstCars;
  Image* card = UIFactory::CreateImage(parent, AdvertTemplateName(advert), {0.5f, 1}, {}, kRowSize,
                                       kCard, 20);
  GameObject* c = card->gameObject();
  auto* row = c->AddComponent<FirstCarContent>();
  if (advert < static_cast<int>(adverts.size()))
    row->carData = adverts[static_cast<size_t>(advert)];
  row->smallImg =
      UIFactory::CreateImage(c, "Picture", {0, 0.5f}, {112, 0}, {192, 108}, Color::white(), 0);
  row->advertTitle = UIFactory::CreateText(c, "Title", "", {0, 0.5f}, {520, 22}, {560, 70}, 30,
                                           TextAnchor::MiddleLeft);
  row->advertTitle->fontStyle = FontStyle::Bold;
  row->advertTitle->bestFit = true;
  row->advertTitle->minFontSize = 22;
  row->priceTitle = UIFactory::CreateText(c, "Price", "", {0, 0.5f}, {520, -34}, {560, 44}, 30,
                                          TextAnchor::MiddleLeft, UIPalette::kAccent);
  row->priceTitle->fontStyle = FontStyle::Bold;
  row->examineBtn =
      LocalizedText::BindLabelOf(UIFactory::CreateButton(c, "Examine", "", {1, 0.5f}, {-110, 0},
                                                         {180, 84}, UIPalette::kBlue, 28),
                                 "market.examine", "Details");
  return c;
}

// A label and its value on one line of the detail panel.
Text* DetailLine(GameObject* panel, const std::string& name, const std::string& key,
                 const std::string& label, float y) {
  LocalizedText::Bind(
      UIFactory::CreateText(panel, name + "Label", "", {0.5f, 0.5f}, {90, y}, {220, 40}, 26,
                            TextAnchor::MiddleLeft, UIPalette::kTextDim),
      key, label);
  Text* value = UIFactory::CreateText(panel, name, "", {0.5f, 0.5f}, {350, y}, {300, 40}, 28,
                                      TextAnchor::MiddleLeft);
  value->fontStyle = FontStyle::Bold;
  return value;
}

// A rubber stamp over the picture, hidden until the car is taken. Its text
// comes from its own language's table, whatever language is selected now.
GameObject* Stamp(GameObject* parent, const std::string& name, const char* language) {
  auto table = Localization::LoadTable(Localization::TablePath(language));
  auto it = table.find("market.sold");
  std::string word = it != table.end() ? it->second : "Sold";
  Image* ring = UIFactory::CreateImage(parent, name, {0.5f, 0.5f}, {0, 0}, {340, 130}, kStampRed);
  ring->sprite = Sprite::CreateRoundedRect(24, 8);
  ring->type = ImageType::Sliced;
  ring->raycastTarget = false;
  Text* t = UIFactory::CreateText(ring->gameObject(), "Text", word, {0.5f, 0.5f}, {}, {320, 110},
                                  68, TextAnchor::MiddleCenter, kStampRed);
  t->fontStyle = FontStyle::Bold;
  GameObject* go = ring->gameObject();
  go->transform().SetLocalEulerAngles({0, 0, 14});
  go->transform().SetLocalScale({0, 0, 1});
  auto* sound = go->AddComponent<AudioSource>();
  sound->SetClip(StampClip());
  go->SetActive(false);
  return go;
}

void BuildDetails(GameObject* root, FirstCarDetail& d) {
  // Opaque and over the whole list, so the examined advert reads on its own.
  Image* panel = UIFactory::CreateImage(root, "Details", {0.5f, 0.5f}, {0, 0}, {1240, 690},
                                        Color{0.11f, 0.14f, 0.20f, 1}, 28);
  GameObject* p = panel->gameObject();
  d.details = panel->rectTransform();
  d.title = UIFactory::CreateText(p, "Title", "", {0.5f, 1}, {0, -52}, {1080, 60}, 36);
  d.title->fontStyle = FontStyle::Bold;
  d.bigImg =
      UIFactory::CreateImage(p, "Picture", {0.5f, 0.5f}, {-285, 20}, {540, 304}, Color::white(), 0);
  GameObject* pic = d.bigImg->gameObject();
  d.soldEN = Stamp(pic, "SoldEN", Localization::kEnglish);
  d.soldTR = Stamp(pic, "SoldTR", Localization::kTurkish);

  LocalizedText::Bind(UIFactory::CreateText(p, "PriceLabel", "", {0.5f, 0.5f}, {90, 166}, {220, 40},
                                            26, TextAnchor::MiddleLeft, UIPalette::kTextDim),
                      "market.price", "Price");
  d.priceDetail = UIFactory::CreateText(p, "PriceValue", "", {0.5f, 0.5f}, {350, 166}, {300, 56},
                                        40, TextAnchor::MiddleLeft, UIPalette::kAccent);
  d.priceDetail->fontStyle = FontStyle::Bold;
  d.model = DetailLine(p, "Model", "market.model", "Model", 108);
  d.year = DetailLine(p, "Year", "market.year", "Year", 64);
  d.fuel = DetailLine(p, "Fuel", "market.fuel", "Fuel", 20);
  d.km = DetailLine(p, "Km", "market.km", "km", -24);
  d.hp = DetailLine(p, "Hp", "market.hp", "Horsepower", -68);
  d.cc = DetailLine(p, "Cc", "market.engine", "Engine", -112);
  d.carColor = DetailLine(p, "Color", "market.color", "Colour", -156);

  LocalizedText::BindLabelOf(UIFactory::CreateButton(p, "Back", "", {0.5f, 0}, {-285, 70},
                                                     {240, 84}, UIPalette::kPanelLight),
                             "menu.back", "Back")
      ->onClick.AddOperation("FirstCarDetail.Back");
  LocalizedText::BindLabelOf(UIFactory::CreateButton(p, "BuyThis", "", {0.5f, 0}, {285, 70},
                                                     {420, 96}, UIPalette::kGreen, 34),
                             "market.buycar", "Buy car")
      ->onClick.AddOperation("FirstCarDetail.BuyThis");
  p->SetActive(false);
}

GameObject* BuildFirstCarScreen(GameObject* /*parent*/) {
  // A canvas of its own, drawn above the menu's.
  Canvas* canvas = UIFactory::CreateCanvas("BuyFirstCar", 10);
  GameObject* root = canvas->gameObject();
  auto* d = root->AddComponent<FirstCarDetail>();
  for (int i = 0; i < static_cast<int>(Catalogue::Get().firstCars.size()); ++i)
    d->adverts.push_back(Template::Find(AdvertTemplateName(i)));

  RectTransform* head = UIFactory::CreateRect(root, "Title", {0.5f, 1}, {0, -64}, {1100, 100});
  LocalizedText::Bind(
      UIFactory::CreateText(head->gameObject(), "Text", "", {0.5f, 1}, {0, -26}, {1100, 56}, 44),
      "market.title", "Second-hand cars")
      ->fontStyle = FontStyle::Bold;
  LocalizedText::Bind(
      UIFactory::CreateText(head->gameObject(), "Hint", "", {0.5f, 0}, {0, 14}, {1100, 40}, 28,
                            TextAnchor::MiddleCenter, UIPalette::kTextDim),
      "firstcar.title", "Choose your first car");
  d->titleObj = head->gameObject();

  Image* view = UIFactory::CreateImage(root, "Scroll", {0.5f, 0.5f}, {0, -56}, {1090, 580},
                                       UIPalette::kPanel, 28);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  RectTransform* list =
      UIFactory::CreateRect(view->gameObject(), "Content", {0.5f, 1}, {}, {1090, 0});
  list->SetAnchors({0, 1}, {1, 1});
  list->pivot = {0.5f, 1};
  list->sizeDelta = {0, 0};
  auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = kRowSize;
  grid->spacing = {0, 14};
  grid->padding = {25, 25, 22, 22};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 1;
  grid->fitContent = true;
  scroll->content = list;
  scroll->horizontal = false;
  d->scrollObj = view->gameObject();
  d->content = list->gameObject();

  BuildDetails(root, *d);
  return root;
}

}  // namespace

void RegisterFirstCarScreen() {
  FirstCarDetail::RegisterOps();
  int count = static_cast<int>(Catalogue::Get().firstCars.size());
  for (int i = 0; i < count; ++i)
    Template::Register(AdvertTemplateName(i),
                       [i](GameObject* parent) { return BuildAdvertRow(parent, i); });
  Template::Register("BuyFirstCar", BuildFirstCarScreen);
}

}  // namespace orv
