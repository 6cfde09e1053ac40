// The first-car screen shown over the menu until a first car has been taken.
// For now it only introduces the marketplace; the adverts come with it.
#include "content/menu_scene.h"
#include "core/utils.h"
#include "garage/ui_manager.h"
#include "platform/core/templates.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"

namespace orv {

namespace {

GameObject* BuildFirstCarScreen(GameObject* /*parent*/) {
  // A canvas of its own, drawn above the menu's.
  Canvas* canvas = UIFactory::CreateCanvas("BuyFirstCar", 10);
  GameObject* root = canvas->gameObject();
  Image* panel = UIFactory::CreateImage(root, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 520},
                                        UIPalette::kPanel, 28);
  GameObject* p = panel->gameObject();
  UIFactory::CreateText(p, "Title", Localize("firstcar.title", "Choose your first car"), {0.5f, 1},
                        {0, -60}, {820, 70}, 44)
      ->fontStyle = FontStyle::Bold;
  UIFactory::CreateText(
      p, "Body", Localize("firstcar.body", "Second-hand adverts will be listed here."),
      {0.5f, 0.5f}, {0, 20}, {820, 120}, 30, TextAnchor::MiddleCenter, UIPalette::kTextDim);
  Button* close = UIFactory::CreateButton(p, "Close", Localize("menu.close", "Close"), {0.5f, 0},
                                          {0, 80}, {260, 80}, UIPalette::kAccent);
  Ref<GameObject> self(root);
  close->onClick.AddListener([self] {
    if (UIManager* ui = UIManager::instance.get()) Utils::AlphaRectOff(ui->blueBackground);
    if (GameObject* g = self.get()) Destroy(g);
  });
  return root;
}

}  // namespace

void RegisterFirstCarScreen() { Template::Register("BuyFirstCar", BuildFirstCarScreen); }

}  // namespace orv
