#include "content/customize_panels.h"

#include <string>

#include "core/catalogue.h"
#include "garage/lock_state.h"
#include "garage/pop_up_not_enough.h"
#include "garage/ui_manager.h"
#include "platform/core/format.h"
#include "platform/render/sprite.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv::customize_panels {

namespace {

constexpr Vector2 kCell{132, 120};
constexpr Color kLockShade{0.06f, 0.08f, 0.12f, 0.72f};

// The swatch colour of a colour entry; a neutral tile for the others.
Color Swatch(CarParts kind, int entry) {
  const Catalogue& cat = Catalogue::Get();
  const ColorData* colors = kind == CarParts::CAR_COLOR      ? &cat.carColors
                            : kind == CarParts::WINDOW_COLOR ? &cat.windowColors
                                                             : nullptr;
  if (colors && entry < static_cast<int>(colors->colors.size())) {
    Color c = colors->colors[static_cast<size_t>(entry)];
    c.a = 1;
    return c;
  }
  return UIPalette::kPanelLight;
}

// The label of an entry: stock, a sticker's "none", or its number.
std::string EntryLabel(CarParts kind, int entry) {
  if (entry == 0)
    return kind == CarParts::STICKER ? Localize("custom.none", "None")
                                     : Localize("custom.stock", "Stock");
  return std::to_string(entry);
}

void CatalogueButton(GameObject* content, CarParts kind, int entry) {
  bool colour = kind == CarParts::CAR_COLOR || kind == CarParts::WINDOW_COLOR;
  Image* tile = UIFactory::CreateImage(content, std::to_string(entry), {0, 1}, {}, kCell,
                                       Swatch(kind, entry), 18);
  GameObject* b = tile->gameObject();
  auto* button = b->AddComponent<Button>();
  button->targetGraphic = tile;
  button->onClick.AddOperation(SelectOp(kind), entry);
  if (!colour) {
    Text* label = UIFactory::CreateText(b, "Label", EntryLabel(kind, entry), {0.5f, 0.5f}, {0, 16},
                                        {124, 50}, 30, TextAnchor::MiddleCenter);
    label->fontStyle = FontStyle::Bold;
    if (entry == 0) {
      const bool sticker = kind == CarParts::STICKER;
      LocalizedText::Bind(label, sticker ? "custom.none" : "custom.stock",
                          sticker ? "None" : "Stock");
    }
  }
  int price = Catalogue::Get().priceData.PriceOf(kind, entry);
  Image* tag = UIFactory::CreateImage(b, "PriceTag", {0.5f, 0}, {0, 20}, {116, 32},
                                      Color{0.05f, 0.07f, 0.10f, 0.75f}, 16);
  tag->raycastTarget = false;
  Text* priceText = UIFactory::CreateText(
      tag->gameObject(), "Price", price > 0 ? Format::N0(price) : "", {0.5f, 0.5f}, {}, {112, 30},
      22, TextAnchor::MiddleCenter, UIPalette::kAccent);
  if (price <= 0) LocalizedText::Bind(priceText, "custom.free", "Free");
  // The lock: a shade over the tile with a padlock drawn from two shapes.
  Image* lock = UIFactory::CreateImage(b, "Lock", {0.5f, 0.5f}, {}, kCell, kLockShade, 18);
  lock->raycastTarget = false;
  GameObject* l = lock->gameObject();
  Image* shackle =
      UIFactory::CreateImage(l, "Shackle", {0.5f, 0.5f}, {0, 26}, {30, 34}, UIPalette::kText);
  shackle->sprite = Sprite::CreateRoundedRect(14, 5);
  shackle->type = ImageType::Sliced;
  UIFactory::CreateImage(l, "Body", {0.5f, 0.5f}, {0, 6}, {42, 30}, UIPalette::kText, 6);
  UIFactory::CreateImage(l, "Keyhole", {0.5f, 0.5f}, {0, 6}, {8, 12}, kLockShade, 4);
  auto* state = l->AddComponent<LockState>();
  state->thisPart = kind;
}

Button* PopUpButton(GameObject* popUp, const std::string& name, const std::string& key,
                    const std::string& label, float x, Color color, const std::string& op) {
  Button* b = LocalizedText::BindLabelOf(
      UIFactory::CreateButton(popUp, name, "", {0.5f, 0}, {x, 70}, {240, 84}, color, 30), key,
      label);
  b->onClick.AddOperation(op);
  return b;
}

}  // namespace

const char* SelectOp(CarParts kind) {
  switch (kind) {
    case CarParts::SPOILER:
      return "Customize.SelectSpoiler";
    case CarParts::CAR_COLOR:
      return "Customize.SelectCarColor";
    case CarParts::RIM:
      return "Customize.SelectRim";
    case CarParts::STICKER:
      return "Customize.SelectSticker";
    case CarParts::HOOD:
      return "Customize.SelectHood";
    case CarParts::EXHAUST:
      return "Customize.SelectExhaust";
    case CarParts::BAGGAGE:
      return "Customize.SelectBaggage";
    case CarParts::WINDOW_COLOR:
      return "Customize.SelectWindowColor";
    case CarParts::GRILL:
      return "Customize.SelectGrill";
    case CarParts::ENGINE_SOUND:
      break;
  }
  return "";
}

void BuildCatalogue(RectTransform* panel, CarParts kind) {
  if (!panel) return;
  // A horizontal strip under the title, scrolled by dragging.
  Image* view = UIFactory::CreateImage(panel->gameObject(), "List", {0.5f, 0}, {0, 76}, {1180, 136},
                                       Color{0, 0, 0, 0.18f}, 20);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  RectTransform* content =
      UIFactory::CreateRect(view->gameObject(), "Content", {0, 0.5f}, {}, {0, 136});
  content->SetAnchors({0, 0}, {0, 1});
  content->pivot = {0, 0.5f};
  content->sizeDelta = {0, 0};
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = kCell;
  grid->spacing = {12, 0};
  grid->padding = {10, 10, 8, 8};
  grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  grid->constraintCount = 1;
  grid->horizontalFlow = true;
  grid->fitContent = true;
  scroll->content = content;
  int count = Catalogue::Get().EntryCount(kind);
  for (int i = 0; i < count; ++i) CatalogueButton(content->gameObject(), kind, i);
}

void BuildShop(UIManager& ui) {
  if (RectTransform* buy = ui.buyPart.get())
    if (auto* b = buy->GetComponent<Button>()) b->onClick.AddOperation("Customize.BuyCarPart");
  if (RectTransform* p = ui.buyPopUp.get()) {
    PopUpButton(p->gameObject(), "Cancel", "popup.cancel", "Cancel", -140, UIPalette::kPanelLight,
                "Customize.BuyCancel");
    PopUpButton(p->gameObject(), "Yes", "popup.yes", "Buy", 140, UIPalette::kGreen,
                "Customize.BuyYes");
  }
  if (RectTransform* p = ui.notEnoughPopUp.get()) {
    p->gameObject()->AddComponent<PopUpNotEnough>();
    PopUpButton(p->gameObject(), "Close", "menu.close", "Close", -140, UIPalette::kPanelLight,
                "PopUpNotEnough.Close");
    PopUpButton(p->gameObject(), "Rent", "custom.rent", "Rent", 140, UIPalette::kAccent,
                "PopUpNotEnough.Rent");
  }
}

}  // namespace orv::customize_panels
