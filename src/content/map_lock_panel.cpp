#include "content/map_lock_panel.h"

#include "core/catalogue.h"
#include "garage/locked_map.h"
#include "garage/pop_up_map_lock.h"
#include "garage/ui_manager.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"

namespace orv::menu_layout {

namespace {
constexpr Color kLockShade{0.05f, 0.06f, 0.10f, 0.86f};
constexpr Color kLockMetal{0.96f, 0.78f, 0.22f, 1};
}  // namespace

void BuildMapLock(Button* mapButton, int map, const std::string& name) {
  RectTransform* target = mapButton->GetComponent<RectTransform>();
  GameObject* parent = mapButton->gameObject()->parent();
  Image* lock =
      UIFactory::CreateImage(parent, mapButton->gameObject()->name + "Lock", target->anchorMin,
                             target->anchoredPosition, target->sizeDelta, kLockShade, 16);
  GameObject* l = lock->gameObject();
  // The price comes first among the texts: the lock finds it there.
  Text* price = UIFactory::CreateText(l, "Price", "0", {0.5f, 0.5f}, {22, -13}, {150, 34}, 26,
                                      TextAnchor::MiddleLeft, UIPalette::kAccent);
  price->fontStyle = FontStyle::Bold;
  UIFactory::CreateText(l, "Name", name, {0.5f, 0.5f}, {22, 14}, {150, 30}, 22,
                        TextAnchor::MiddleLeft, UIPalette::kTextDim);
  // A padlock from three bars and a body.
  UIFactory::CreateImage(l, "Shackle", {0, 0.5f}, {42, 10}, {22, 20}, kLockMetal, 9);
  UIFactory::CreateImage(l, "ShackleHole", {0, 0.5f}, {42, 8}, {12, 14}, kLockShade, 5);
  UIFactory::CreateImage(l, "Body", {0, 0.5f}, {42, -6}, {30, 22}, kLockMetal, 5);
  auto* button = l->AddComponent<Button>();
  button->targetGraphic = lock;
  button->onClick.AddOperation("LockedMap.OnClickLock", map);
  auto* locked = l->AddComponent<LockedMap>();
  locked->prices = Catalogue::Get().priceData;
  locked->mapType = static_cast<Enums::FreeMaps>(map);
  locked->priceText = price;
}

void BuildMapPopUp(UIManager& ui) {
  RectTransform* p = ui.buyMapPopUp.get();
  if (!p) return;
  GameObject* g = p->gameObject();
  g->AddComponent<PopUpMapLock>();
  if (GameObject* body = g->FindChild("Body"))
    body->GetComponent<RectTransform>()->anchoredPosition = {0, 44};
  // The third text of the pop-up: the price, filled when it opens.
  Text* price = UIFactory::CreateText(g, "Price", "0", {0.5f, 0.5f}, {0, -22}, {400, 56}, 40,
                                      TextAnchor::MiddleCenter, UIPalette::kAccent);
  price->fontStyle = FontStyle::Bold;
  struct B {
    const char* name;
    const char* key;
    const char* label;
    float x;
    Color color;
    const char* op;
  };
  const B buttons[] = {
      {"Buy", "custom.buy", "Buy", -205, UIPalette::kGreen, "LockedMap.Buy"},
      {"Rent", "map.rent", "Watch ad", 0, UIPalette::kAccent, "LockedMap.Rent"},
      {"Close", "menu.close", "Close", 205, UIPalette::kPanelLight, "PopUpMapLock.Close"},
  };
  for (const B& b : buttons)
    UIFactory::CreateButton(g, b.name, Localize(b.key, b.label), {0.5f, 0}, {b.x, 66}, {190, 80},
                            b.color, 28)
        ->onClick.AddOperation(b.op);
}

void RegisterMapLockOps() {
  LockedMap::RegisterOps();
  PopUpMapLock::RegisterOps();
}

}  // namespace orv::menu_layout
