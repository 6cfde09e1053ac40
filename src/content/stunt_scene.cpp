#include "content/stunt_scene.h"

#include <memory>

#include "content/driving_controls_builder.h"
#include "content/mode_panels.h"
#include "content/mode_scene.h"
#include "content/return_to_menu.h"
#include "content/stunt_level_builder.h"
#include "core/catalogue.h"
#include "modes/game_manager_stunt.h"
#include "modes/stunt_cp_info.h"
#include "modes/stunt_watch_continue.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/ui_factory.h"
#include "settings/localized_text.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {

constexpr Color kNotice{0.16f, 0.62f, 0.32f, 0.96f};
const Vector3 kFlat{1, 0, 1};

// The reset button under the level number, and the checkpoint notice that
// slides in from above.
void BuildStuntHud(ModePanels& panels, GameManagerStunt& m) {
  Button* reset = LocalizedText::BindLabelOf(
      UIFactory::CreateButton(panels.controls, "Reset", "", {0, 1}, {240, -140}, {200, 64},
                              UIPalette::kAccentDark, 22),
      "stunt.reset", "Reset car");
  reset->onClick.AddOperation("GameManagerStunt.ResetCar");

  // The notice slides within a strip below the overlay's top row.
  RectTransform* strip =
      UIFactory::CreateRect(panels.canvas, "CheckpointStrip", {0.5f, 1}, {0, -150}, {420, 0});
  strip->pivot = {0.5f, 1};
  Image* notice = UIFactory::CreateImage(strip->gameObject(), "Checkpoint", {0.5f, 1}, {0, 100},
                                         {420, 76}, kNotice, 24);
  notice->rectTransform()->pivot = {0.5f, 1};
  notice->raycastTarget = false;
  Text* t = LocalizedText::Bind(
      UIFactory::CreateText(notice->gameObject(), "Text", "", {0.5f, 0.5f}, {}, {400, 64}, 36),
      "stunt.checkpoint", "Checkpoint!");
  t->fontStyle = FontStyle::Bold;
  notice->gameObject()->AddComponent<StuntCpInfo>();
  notice->gameObject()->SetActive(false);
  m.cpInfoText = notice->gameObject();
}

void BuildStunt(SceneBuild& build) {
  auto panels = std::make_shared<ModePanels>();
  build.Step(&ModeScene::BuildStage);
  build.Step([panels] {
    ModePanelLabels labels;
    labels.earningKey = "result.stunt";
    labels.earning = "Stunt";
    labels.failKey = "result.fell";
    labels.fail = "You fell off the course";
    labels.continueOp = "GameManagerStunt.WatchContinue";
    labels.waitDestroyCountdown = false;
    *panels = ModePanelsBuilder::Build(labels);
    // The panels grow into view from flat.
    for (GameObject* p : {panels->completed, panels->gameOver, panels->watchVideo})
      p->transform().SetLocalScale(kFlat);
    auto* countdown = panels->watchVideo->AddComponent<StuntWatchContinue>();
    countdown->img = panels->countdownBar;
  });
  build.Step([panels] {
    auto* m = ModeScene::CreateManager<GameManagerStunt>(
        ModeScene::LoadCatalogue<LevelData, StuntLevelBuilder>("stunt", kStuntCatalogue), *panels);
    auto* coin = m->gameObject()->AddComponent<AudioSource>();
    coin->SetClip(AudioClip::Load(Application::AssetPath("assets/sounds/coin_pickup.wav")));
    coin->SetSpatialBlend(0);
    m->coinSound = coin;
    m->gameOver = panels->gameOver;
    m->watchContinue = panels->watchVideo;
    m->stuntScoreText = panels->earningText;
    m->bonusScoreText = panels->bonusText;
    BuildStuntHud(*panels, *m);
  });
}

}  // namespace

void RegisterStuntScene() {
  RegisterCarTemplates();
  GameManagerStunt::RegisterOps();
  RegisterDrivingControlOperations();
  SceneManager::Register(kStuntSceneIndex, "Stunt", BuildStunt);
  CarSceneManager::RegisterCarDump();
}

}  // namespace orv
