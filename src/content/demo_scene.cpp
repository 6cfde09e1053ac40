#include "content/demo_scene.h"

#include "content/content.h"
#include "core/rotate.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_factory.h"

namespace orv {

void DemoCounter::Click() {
  ++clicks;
  if (label) label->text = "Clicks: " + std::to_string(clicks);
}

namespace {
void BuildDemo(SceneBuild& build) {
  build.Step([] {
    GameObject* cube = GameObject::Create("Spinner");
    cube->transform().SetPosition({0, 1, 6});
    cube->AddComponent<Rotate>();
  });
  build.Step([] {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* root = canvas->gameObject();
    Image* panel = UIFactory::CreateImage(root, "Panel", {0.5f, 0.5f}, {0, 0}, {560, 320},
                                          UIPalette::kPanel, 24);
    UIFactory::CreateText(panel->gameObject(), "Title", "Garaj — Ayarlar ğüşıöçİ", {0.5f, 1},
                          {0, -50}, {520, 60}, 34);
    Text* count =
        UIFactory::CreateText(panel->gameObject(), "Count", "Clicks: 0", {0.5f, 0.5f}, {0, 10},
                              {400, 50}, 30, TextAnchor::MiddleCenter, UIPalette::kTextDim);
    Button* b = UIFactory::CreateButton(panel->gameObject(), "Button", "Tıkla", {0.5f, 0}, {0, 70},
                                        {220, 72});
    auto* counter = root->AddComponent<DemoCounter>();
    counter->label = count;
    b->onClick.AddOperation("Demo.Click");
  });
}
}  // namespace

void RegisterDemoScene() {
  Ops::Method<DemoCounter>("Demo.Click", &DemoCounter::Click);
  SceneManager::Register(100, "Demo", BuildDemo);
}

}  // namespace orv
