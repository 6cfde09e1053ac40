#include "content/mode_scene.h"

#include "ads/ads_manager.h"
#include "content/driving_controls_builder.h"
#include "content/mode_panels.h"
#include "core/catalogue.h"
#include "core/save_manager.h"
#include "driving/car_shadow.h"
#include "driving/driving_control_set.h"
#include "modes/mode_manager.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/templates.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/sound/audio_listener.h"
#include "settings/localized_text.h"
#include "settings/radio_canvas.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {
constexpr Color kSky{0.64f, 0.77f, 0.90f, 1};
}

// A run started straight into a mode scene still saves and shows ads.
namespace {
// Every car the player drives gets its blob shadow.
void ShadowUnder(CarController* car) {
  if (car) CarShadow::Dress(car->gameObject());
}
}  // namespace

void ModeScene::EnsureServices() {
  if (!SaveManager::instance && !FindObjectOfType<SaveManager>(true))
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  AdsManager::CreateWithBridge();
  CarSceneManager::OnVehicleChanged.Remove(&ShadowUnder);
  CarSceneManager::OnVehicleChanged.Add(&ShadowUnder);
}

void ModeScene::BuildStage() {
  EnsureServices();
  BuildWorld();
  BuildRadio();
}

void ModeScene::BuildRadio() { RadioCanvas::Create(); }

void ModeScene::ReportNoLevels(const std::string& mode, const std::string& error) {
  Debug::LogError(mode + ": " + error + "; the scene has no levels");
}

void ModeScene::BuildWorld() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 3, -6});
  auto* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = kSky;
  cam->fieldOfView = 55;
  camera->AddComponent<AudioListener>();
  CarSceneManager::SetActivePlayerCamera(camera);
  CarSceneManager::SetActiveMainCamera(camera);

  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetRotation(Quaternion::Euler(52, -35, 0));
  sun->AddComponent<Light>();
  SceneLighting& light = RenderSettings::lighting();
  light.fogMode = FogMode::Linear;
  light.fogStart = 45;
  light.fogEnd = 140;
  light.fogColor = kSky;
}

void ModeScene::AttachPanels(ModeManager& m, const ModePanels& panels) {
  m.background = panels.background;
  m.pause = panels.pause;
  m.settings = panels.settings;
  m.hud = panels.controls;
  if (DrivingControlSet* controls = BuildDrivingControls())
    m.controlCanvas = controls->gameObject();
  m.completed = panels.completed;
  m.doubleButton = panels.doubleButton;
  m.doubleShine = panels.doubleShine;
  m.totalText = panels.totalText;
  const int level = SaveManager::instance ? SaveManager::instance->selectedLevel : 1;
  if (panels.levelText)
    LocalizedText::Bind(panels.levelText, "mode.level", "Level", " " + std::to_string(level));
}

PlayerCars ModeScene::Cars(const Catalogue& catalogue) {
  PlayerCars cars = catalogue.playerCars;
  // The catalogue names the car model; the drivable template of the first
  // model is the car package's own until the garage registers its models.
  if (cars.cars.empty() || !Template::Has(cars.cars.front())) cars.cars = {kPlayerCarTemplate};
  return cars;
}

}  // namespace orv
