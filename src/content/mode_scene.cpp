#include "content/mode_scene.h"

#include "ads/ads_manager.h"
#include "core/catalogue.h"
#include "core/save_manager.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"
#include "platform/core/engine.h"
#include "platform/core/templates.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/sound/audio_listener.h"
#include "settings/radio_canvas.h"

namespace orv {

namespace {
constexpr Color kSky{0.64f, 0.77f, 0.90f, 1};
}

// A run started straight into a mode scene still saves and shows ads.
void ModeScene::EnsureServices() {
  if (!SaveManager::instance && !FindObjectOfType<SaveManager>(true))
    GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  AdsManager::CreateWithBridge();
}

void ModeScene::BuildRadio() { RadioCanvas::Create(); }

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

PlayerCars ModeScene::Cars(const Catalogue& catalogue) {
  PlayerCars cars = catalogue.playerCars;
  // The catalogue names the car model; the drivable template of the first
  // model is the car package's own until the garage registers its models.
  if (cars.cars.empty() || !Template::Has(cars.cars.front())) cars.cars = {kPlayerCarTemplate};
  return cars;
}

}  // namespace orv
