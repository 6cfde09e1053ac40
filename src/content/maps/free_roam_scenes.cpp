#include <algorithm>
#include <memory>

#include "content/driving_controls_builder.h"
#include "content/level_builder_meshes.h"
#include "content/maps/free_roam_maps.h"
#include "content/maps/map_kit.h"
#include "content/mode_panels.h"
#include "content/mode_scene.h"
#include "content/return_to_menu.h"
#include "core/catalogue.h"
#include "core/rotate.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "driving/driving_control_set.h"
#include "modes/game_manager_airport.h"
#include "modes/game_manager_free.h"
#include "modes/generate_random_cars.h"
#include "modes/go_on.h"
#include "modes/money_add.h"
#include "platform/core/format.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/scene_render/render_system.h"
#include "platform/sound/audio_listener.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {

constexpr Color kNote{0.22f, 0.62f, 0.28f, 1};
constexpr Color kNoteDark{0.12f, 0.40f, 0.18f, 1};
constexpr Color kGold{0.98f, 0.80f, 0.20f, 1};

void BuildWorld(const MapLayout& layout) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 3, -6});
  auto* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = layout.sky;
  cam->fieldOfView = 58;
  cam->nearClipPlane = 0.4f;
  cam->farClipPlane = 1500;
  camera->AddComponent<AudioListener>();
  CarSceneManager::SetActivePlayerCamera(camera);
  CarSceneManager::SetActiveMainCamera(camera);

  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetRotation(Quaternion::Euler(48, -40, 0));
  sun->AddComponent<Light>();
  SceneLighting& light = RenderSettings::lighting();
  light.fogMode = FogMode::Linear;
  // Fog closes in before the draw distance does, so nothing pops in at the edge.
  const float far = QualitySettings::drawDistance();
  light.fogEnd = std::min(layout.fogEnd, far * 0.92f);
  light.fogStart = std::min(layout.fogStart, light.fogEnd * 0.4f);
  light.fogColor = layout.sky;
}

// A stack of banknotes under a turning gold coin, in a trigger volume.
GameObject* BuildMoneyPickup(GameObject* parent) {
  GameObject* root = GameObject::Create("Money", parent);
  auto* box = root->AddComponent<BoxCollider>();
  box->size = {3.2f, 3, 3.2f};
  box->center = {0, 1.5f, 0};
  box->SetTrigger(true);
  root->AddComponent<MoneyAdd>();
  GameObject* spin = GameObject::Create("Spin", root);
  spin->transform().SetLocalPosition({0, 1.3f, 0});
  spin->AddComponent<Rotate>();
  for (int i = 0; i < 4; ++i)
    LevelMeshes::Box(spin, "Note", i % 2 ? kNote : kNoteDark,
                     {0, -0.45f + 0.12f * static_cast<float>(i), 0}, {1.5f, 0.1f, 0.8f});
  LevelMeshes::Part(spin, "Coin", MapKit::Cylinder(), LevelMeshes::Paint(kGold, 0.8f),
                    {0, 0.45f, 0}, {1.0f, 0.06f, 1.0f}, Quaternion::Euler(90, 0, 0));
  return root;
}

void RegisterParkedCars() {
  const auto& names = Catalogue::Get().parkedCarData.cars;
  for (size_t i = 0; i < names.size(); ++i) {
    if (Template::Has(names[i])) continue;
    const Color body = LevelMeshes::CarColor(static_cast<int>(i) * 3 + 1);
    Template::Register(names[i], [body](GameObject* parent) {
      GameObject* car = GameObject::Create("ParkedCar", parent);
      auto* box = car->AddComponent<BoxCollider>();
      box->size = {1.78f, 1.4f, 4.1f};
      box->center = {0, 0.7f, 0};
      LevelMeshes::DressParkedCar(car, body);
      return car;
    });
  }
}

// The "+1000" that rises at each pickup, hidden until then.
Text* BuildMoneyFeedback(GameObject* canvas) {
  GameObject* holder = GameObject::Create("MoneyAnchor", canvas);
  auto* rt = holder->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.62f};
  rt->sizeDelta = {400, 90};
  Text* t = UIFactory::CreateText(holder, "MoneyAnim", "+1.000", {0.5f, 0.5f}, {0, 0}, {400, 90},
                                  64, TextAnchor::MiddleCenter, Utils::kMoneyPopColor);
  t->text = "+" + Format::N0(FreeRoamManager::kMoneyPerPickup);
  t->fontStyle = FontStyle::Bold;
  t->gameObject()->SetActive(false);
  return t;
}

template <class Manager>
void BuildFreeRoam(SceneBuild& build, MapLayout (*buildMap)(MapKit&), const char* title,
                   const char* titleKey) {
  auto layout = std::make_shared<MapLayout>();
  auto panels = std::make_shared<ModePanels>();
  build.Step([] {
    ModeScene::EnsureServices();
    ModeScene::BuildRadio();
  });
  build.Step([layout, buildMap] {
    GameObject* map = GameObject::Create("Map");
    MapKit kit(map);
    *layout = buildMap(kit);
    kit.Finish();
    GameObject* places = GameObject::Create("ParkedCars", map);
    auto* cars = places->AddComponent<GenerateRandomCars>();
    cars->carData = Catalogue::Get().parkedCarData;
    cars->carPositions = layout->carPositions;
  });
  build.Step([layout] { BuildWorld(*layout); });
  build.Step([panels, title, titleKey] {
    *panels = ModePanelsBuilder::Build({});
    if (panels->levelText) panels->levelText->text = Localize(titleKey, title);
  });
  build.Step([panels, layout] {
    GameObject* go = GameObject::Create("GameManager");
    go->SetActive(false);  // wakes once wired
    auto* m = go->AddComponent<Manager>();
    go->AddComponent<ReturnToMenu>();
    m->playerCars = ModeScene::Cars(Catalogue::Get());
    m->background = panels->background;
    m->pause = panels->pause;
    m->settings = panels->settings;
    m->hud = panels->controls;
    if (DrivingControlSet* controls = BuildDrivingControls())
      m->controlCanvas = controls->gameObject();
    m->moneyAnim = BuildMoneyFeedback(panels->canvas);
    m->moneyPos = layout->moneyPos;
    m->money = Template::Find(kMoneyTemplate);
    go->SetActive(true);
  });
}

}  // namespace

void RegisterFreeRoamScenes() {
  RegisterCarTemplates();
  RegisterParkedCars();
  Template::Register(kMoneyTemplate, BuildMoneyPickup);
  ModeManager::RegisterOps();
  GoOn::RegisterOps();
  FreeRoamManager::RegisterDump();
  RegisterDrivingControlOperations();
  SceneManager::Register(kAirportSceneIndex, "Airport", [](SceneBuild& b) {
    BuildFreeRoam<GameManagerAirport>(b, &BuildAirportMap, "Airport", "map.airport");
  });
  SceneManager::Register(kCitySceneIndex, "City", [](SceneBuild& b) {
    BuildFreeRoam<GameManagerFree>(b, &BuildCityMap, "City", "map.city");
  });
}

}  // namespace orv
