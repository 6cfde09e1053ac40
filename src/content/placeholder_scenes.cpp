#include "content/placeholder_scenes.h"

#include <memory>
#include <string>

#include "content/drift_scene.h"
#include "content/maps/free_roam_maps.h"
#include "content/parking_scene.h"
#include "content/return_to_menu.h"
#include "content/slalom_scene.h"
#include "content/stunt_scene.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv {

namespace {

struct Placeholder {
  int index;
  const char* name;   // scene name
  const char* key;    // localisation key of the title
  const char* title;  // English title
};

// Build index 6 stays free for the test ground of the car; parking (1),
// slalom (2), drift (3), the free-roam maps (4, 5) and stunt (7) have their
// own scenes.
constexpr Placeholder kScenes[] = {
    {8, "Multi", "mode.online", "Online"},
};

void Build(const Placeholder& p, SceneBuild& build) {
  // Three steps, so a load behind the menu's bar shows progress.
  auto root = std::make_shared<Ref<GameObject>>();
  build.Step([root] {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    *root = canvas->gameObject();
    canvas->gameObject()->AddComponent<ReturnToMenu>();
    Image* back = UIFactory::CreateImage(canvas->gameObject(), "Background", {0.5f, 0.5f}, {}, {},
                                         UIPalette::kBlue);
    back->rectTransform()->Stretch();
  });
  build.Step([root, p] {
    Image* panel = UIFactory::CreateImage(root->get(), "Panel", {0.5f, 0.5f}, {0, 0}, {620, 340},
                                          UIPalette::kPanel, 28);
    LocalizedText::Bind(
        UIFactory::CreateText(panel->gameObject(), "Title", "", {0.5f, 1}, {0, -70}, {560, 80}, 52),
        p.key, p.title);
    LocalizedText::Bind(
        UIFactory::CreateText(panel->gameObject(), "Subtitle", "", {0.5f, 0.5f}, {0, 10}, {560, 50},
                              28, TextAnchor::MiddleCenter, UIPalette::kTextDim),
        "placeholder.soon", "Coming soon");
  });
  build.Step([root] {
    GameObject* panel = root->get()->FindChild("Panel");
    Button* b = LocalizedText::BindLabelOf(
        UIFactory::CreateButton(panel, "MainMenu", "", {0.5f, 0}, {0, 80}, {300, 80}),
        "menu.mainmenu", "Main menu");
    b->onClick.AddOperation("ReturnToMenu.MainMenu");
  });
}

}  // namespace

void RegisterPlaceholderScenes() {
  Ops::Method<ReturnToMenu>("ReturnToMenu.MainMenu", &ReturnToMenu::MainMenu);
  for (const Placeholder& p : kScenes)
    SceneManager::Register(p.index, p.name, [p](SceneBuild& b) { Build(p, b); });
  RegisterParkingScene();
  RegisterDriftScene();
  RegisterSlalomScene();
  RegisterStuntScene();
  RegisterFreeRoamScenes();
}

}  // namespace orv
