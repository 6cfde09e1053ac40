#include "content/demo_scene.h"

#include "ads/ads_manager.h"
#include "content/content.h"
#include "core/rotate.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/scene_render/mesh_renderer.h"
#include "platform/ui/ui_factory.h"

namespace orv {

void DemoCounter::Click() {
  ++clicks;
  if (label) label->text = "Clicks: " + std::to_string(clicks);
}

namespace {
void BuildDemo(SceneBuild& build) {
  build.Step([] {
    auto lit = [](Color c) {
      auto m = Material::Create("Standard");
      m->SetColor(c);
      m->SetFloat("_Glossiness", 0.6f);
      return m;
    };
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 2.2f, -1.5f});
    cam->transform().LookAt({0, 0.8f, 6});
    cam->AddComponent<Camera>()->backgroundColor = Color(0.62f, 0.74f, 0.86f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    RenderSettings::lighting().fogMode = FogMode::Linear;
    RenderSettings::lighting().fogStart = 20;
    RenderSettings::lighting().fogEnd = 90;
    RenderSettings::lighting().fogColor = Color(0.62f, 0.74f, 0.86f);

    GameObject* ground = GameObject::Create("Ground");
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->mesh = PrimitiveMeshes::Plane(200, 20);
    gr->SetMaterial(lit(Color(0.36f, 0.52f, 0.34f)));

    GameObject* cube = GameObject::Create("Spinner");
    cube->transform().SetPosition({0, 1, 6});
    cube->transform().SetLocalScale({1.6f, 1.0f, 2.8f});
    auto* cr = cube->AddComponent<MeshRenderer>();
    cr->mesh = PrimitiveMeshes::Cube();
    cr->SetMaterial(lit(Color(0.85f, 0.25f, 0.2f)));
    cube->AddComponent<Rotate>();
  });
  build.Step([] {
    AdsManager::CreateWithBridge();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    GameObject* root = canvas->gameObject();
    Image* panel = UIFactory::CreateImage(root, "Panel", {1, 0}, {-320, 200}, {560, 320},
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
