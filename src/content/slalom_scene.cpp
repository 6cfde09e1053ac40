#include "content/slalom_scene.h"

#include <memory>

#include "content/driving_controls_builder.h"
#include "content/mode_panels.h"
#include "content/mode_scene.h"
#include "content/return_to_menu.h"
#include "content/slalom_level_builder.h"
#include "core/catalogue.h"
#include "modes/game_manager_slalom.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_factory.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {

// The time left, minutes and seconds, at the top of the driving overlay.
void BuildClock(GameObject* hud, GameManagerSlalom& m) {
  // Right of the level number and the radio; the top right belongs to the
  // dashboard buttons.
  Image* pill =
      UIFactory::CreateImage(hud, "Clock", {0, 1}, {625, -64}, {180, 64}, UIPalette::kPanel, 32);
  GameObject* p = pill->gameObject();
  auto digits = [p](const char* name, float x, TextAnchor align) {
    Text* t = UIFactory::CreateText(p, name, "00", {0.5f, 0.5f}, {x, 0}, {80, 56}, 40, align,
                                    UIPalette::kText);
    t->fontStyle = FontStyle::Bold;
    return t;
  };
  m.timeMin = digits("Min", -44, TextAnchor::MiddleRight);
  UIFactory::CreateText(p, "Colon", ":", {0.5f, 0.5f}, {0, 3}, {24, 56}, 40,
                        TextAnchor::MiddleCenter, UIPalette::kText)
      ->fontStyle = FontStyle::Bold;
  m.timeSec = digits("Sec", 44, TextAnchor::MiddleLeft);

  Image* gates =
      UIFactory::CreateImage(hud, "Gates", {0, 1}, {625, -128}, {170, 44}, UIPalette::kPanel, 22);
  m.flagsText = UIFactory::CreateText(gates->gameObject(), "Count", "", {0.5f, 0.5f}, {0, 0},
                                      {160, 40}, 26, TextAnchor::MiddleCenter, UIPalette::kTextDim);
}

void BuildSlalom(SceneBuild& build) {
  auto panels = std::make_shared<ModePanels>();
  build.Step(&ModeScene::BuildStage);
  build.Step([panels] {
    ModePanelLabels labels;
    labels.earningKey = "result.slalom";
    labels.earning = "Slalom";
    *panels = ModePanelsBuilder::Build(labels);
  });
  build.Step([panels] {
    auto* m = ModeScene::CreateManager<GameManagerSlalom>(
        ModeScene::LoadCatalogue<LevelDataSlalom, SlalomLevelBuilder>("slalom", kSlalomCatalogue), *panels);
    m->gameOver = panels->gameOver;
    m->failReason = panels->failReason;
    m->slalomScoreText = panels->earningText;
    m->bonusScoreText = panels->bonusText;
    BuildClock(panels->controls, *m);
  });
}

}  // namespace

void RegisterSlalomScene() {
  RegisterCarTemplates();
  GameManagerSlalom::RegisterOps();
  RegisterDrivingControlOperations();
  SceneManager::Register(kSlalomSceneIndex, "Slalom", BuildSlalom);
  CarSceneManager::RegisterCarDump();
}

}  // namespace orv
