#include "content/parking_scene.h"

#include <memory>

#include "ads/ads_manager.h"
#include "content/driving_controls_builder.h"
#include "driving/speed_readout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "content/level_builder.h"
#include "content/level_builder_meshes.h"
#include "content/mode_panels.h"
#include "content/mode_scene.h"
#include "content/return_to_menu.h"
#include "core/catalogue.h"
#include "core/save_manager.h"
#include "driving/driving_control_set.h"
#include "modes/game_manager_parking.h"
#include "modes/level_select.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/scene_render/mesh_renderer.h"
#include "settings/localize.h"
#include "settings/localized_text.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {

constexpr Color kPlayerPaint{0.93f, 0.36f, 0.10f, 1};

void BuildParking(SceneBuild& build) {
  auto panels = std::make_shared<ModePanels>();
  build.Step(&ModeScene::BuildStage);
  build.Step([panels] {
    ModePanelLabels labels;
    labels.continueOp = "GameManagerParking.WatchToContinue";
    *panels = ModePanelsBuilder::Build(labels);
    // A small speed display under the level pill, hidden with the controls.
    Text* speed = UIFactory::CreateText(panels->controls, "Speed", "0 km/h", {0, 1}, {240, -120},
                                        {200, 40}, 26, TextAnchor::MiddleCenter);
    speed->fontStyle = FontStyle::Bold;
    speed->gameObject()->AddComponent<SpeedReadout>()->text = speed;
  });
  build.Step([panels] {
    auto* m = ModeScene::CreateManager<GameManagerParking>(
        ModeScene::LoadCatalogue<LevelData, LevelBuilder>("parking", kParkingCatalogue), *panels);
    m->gameOver = panels->gameOver;
    m->watchVideo = panels->watchVideo;
    m->parkingEarningText = panels->earningText;
    m->bonusText = panels->bonusText;
  });
}

// Until the garage gives the drivable car its own look, a car without any
// mesh gets the stand-in body, so it can be seen driving.
void DressBareCar(CarController* car) {
  if (car && !car->gameObject()->GetComponentInChildren<MeshRenderer>(true))
    LevelMeshes::DressPlayerCar(car->gameObject(), kPlayerPaint);
}

}  // namespace

void RegisterParkingScene() {
  RegisterCarTemplates();
  GameManagerParking::RegisterOps();
  LevelSelect::RegisterOps();
  RegisterDrivingControlOperations();
  CarSceneManager::OnVehicleChanged.Remove(&DressBareCar);
  CarSceneManager::OnVehicleChanged.Add(&DressBareCar);
  SceneManager::Register(kParkingSceneIndex, "Parking", BuildParking);
  CarSceneManager::RegisterCarDump();
}

}  // namespace orv
