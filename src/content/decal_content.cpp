#include "content/decal_content.h"

#include "content/decal_editor_screen.h"
#include "decals/decal_camera.h"
#include "decals/decal_system_ui.h"
#include "decals/decal_tex_in_game.h"
#include "decals/decal_touch.h"
#include "decals/decals_controller.h"
#include "garage/car_materials.h"
#include "garage/menu.h"
#include "platform/automation/automation.h"
#include "platform/core/application.h"
#include "platform/core/templates.h"
#include "platform/render/asset_loader.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv {

namespace {

GameObject* BuildLayerQuad(GameObject* parent) {
  GameObject* go = GameObject::Create("NewLayer_Diffuse", parent);
  auto* r = go->AddComponent<MeshRenderer>();
  static const std::shared_ptr<Mesh> quad = PrimitiveMeshes::Quad();
  r->mesh = quad;
  r->SetMaterial(Material::Create("Orvane/Decal Clipping"));
  return go;
}

}  // namespace

// The body's texture coordinates: the left side, the top and the right side
// are strips from u 0, 0.3 and 0.7 (v along the car, the nose at the top of
// the texture). One unit across a side strip is about 1.8 m of the car and
// one unit along it 4.2 m, so a new decal is authored wider than tall to
// look square on the car.
std::vector<UVArea> GarageDecalAreas() {
  std::vector<UVArea> a(3);
  a[0].id = 0;
  a[0].name = "Left";
  a[0].rect = {0, 0, 0.3f, 1};
  a[0].defaultDecalRect = {0.05f, 0.45f, 0.2f, 0.09f};
  a[1].id = 1;
  a[1].name = "Top";
  a[1].rect = {0.3f, 0, 0.4f, 1};
  a[1].defaultDecalRect = {0.4f, 0.4f, 0.2f, 0.2f};
  a[2].id = 2;
  a[2].name = "Right";
  a[2].rect = {0.7f, 0, 0.3f, 1};
  a[2].defaultDecalRect = {0.75f, 0.45f, 0.2f, 0.09f};
  return a;
}

namespace {

nlohmann::json Dump() {
  DecalsController* c = DecalsController::instance.get();
  nlohmann::json j;
  if (c) {
    nlohmann::json areas = nlohmann::json::array();
    for (const UVArea& a : c->uvAreas) areas.push_back(static_cast<int>(a.layers.size()));
    j["layers"] = areas;
    j["totalLayerCount"] = c->totalLayerCount;
    j["currentArea"] = c->areaIndex(c->currentUVArea);
    j["renders"] = c->decalCamera ? c->decalCamera->renders() : 0;
    if (c->currentLayer) {
      const Vector3 p = c->currentLayer->GetPosition();
      j["currentLayer"] = {{"position", {p.x, p.y, p.z}},
                           {"rotation", c->currentLayer->GetRotation()},
                           {"width", c->currentLayer->GetWidth()}};
    }
  }
  if (auto* in = FindObjectOfType<DecalTexInGame>()) {
    const auto& t = in->shown();
    j["carPicture"] = {{"width", t ? t->width() : 0}, {"height", t ? t->height() : 0}};
  }
  return j;
}

}  // namespace

void RegisterDecalContent() {
  AssetLoader::Mount(Application::AssetPath("assets/decals"));
  Template::Register("DecalLayer", BuildLayerQuad);
  DecalsController::RegisterOps();
  DecalTouch::RegisterOps();
  DecalSystemUI::RegisterOps();
  Automation::SetDumpSection("decals", Dump);
}

void BuildDecalsController(GameObject* canvas) {
  GameObject* go = GameObject::Create("DecalsController");
  go->SetActive(false);
  auto* c = go->AddComponent<DecalsController>();
  auto* touch = go->AddComponent<DecalTouch>();
  c->categoryData = DecalCategoryData::Game();
  c->categoryData.LoadThumbnails(Application::AssetPath("assets/decals"));
  c->bodyMaterial = CarMaterials::Paint();
  c->uvAreas = GarageDecalAreas();
  c->layerTemplate = Template::Find("DecalLayer");
  c->SetCurrentCategory(0);
  DecalSystemUI* screen = nullptr;
  // The menu's canvas holds the (hidden) decal canvas.
  if (GameObject* decal = canvas ? canvas->FindChild("DecalCanvas") : nullptr)
    screen = BuildDecalEditorScreen(decal, c, touch);
  go->SetActive(true);
  // The screen drops a decal nobody paid for before the controller saves.
  if (screen) Menu::OnDecalEditorClosed.Add(screen, &DecalSystemUI::OnEditorClosed);
  Menu::OnDecalEditorClosed.Add(c, &DecalsController::SaveConfig);
}

void AddDecalPicture(GameObject* car) { car->AddComponent<DecalTexInGame>(); }

}  // namespace orv
