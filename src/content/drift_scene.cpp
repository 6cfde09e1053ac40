#include "content/drift_scene.h"

#include <memory>

#include "content/drift_level_builder.h"
#include "content/driving_controls_builder.h"
#include "content/mode_panels.h"
#include "content/mode_scene.h"
#include "content/return_to_menu.h"
#include "core/catalogue.h"
#include "core/save_manager.h"
#include "driving/driving_control_set.h"
#include "modes/game_manager_drift.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv {

namespace {

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kTopRight{1, 1};
// Under the top row (pause, level, radio, dashboard); the chain display on
// the right, clear of the car and the pedals.
constexpr float kBarY = -142;
constexpr Color kRingBack{0.05f, 0.06f, 0.09f, 0.85f};

Text* Label(GameObject* parent, const char* name, const std::string& text, Vector2 pos,
            Vector2 size, int font, TextAnchor align = TextAnchor::MiddleCenter,
            Color color = UIPalette::kText, bool bold = true) {
  Text* t = UIFactory::CreateText(parent, name, text, {0.5f, 0.5f}, pos, size, font, align, color);
  if (bold) t->fontStyle = FontStyle::Bold;
  return t;
}

// The time left and the target above the run's score, and the chain display
// below them: its points and its multiplier inside the grace ring.
void BuildHud(GameObject* controls, GameManagerDrift& m) {
  Image* bar = UIFactory::CreateImage(controls, "DriftBar", kTop, {0, kBarY}, {380, 64},
                                      UIPalette::kPanel, 32);
  GameObject* b = bar->gameObject();
  m.timeMin = Label(b, "Min", "00", {-128, 0}, {44, 50}, 32, TextAnchor::MiddleRight);
  Label(b, "Colon", ":", {-100, 2}, {12, 50}, 32);
  m.timeSec = Label(b, "Sec", "00", {-72, 0}, {44, 50}, 32, TextAnchor::MiddleLeft);
  UIFactory::CreateImage(b, "Split", {0.5f, 0.5f}, {-20, 0}, {3, 40}, UIPalette::kPanelLight);
  LocalizedText::Bind(Label(b, "TargetLabel", "", {40, 0}, {110, 40}, 22, TextAnchor::MiddleCenter,
                            UIPalette::kTextDim, false),
                      "drift.target", "Target");
  m.targetScoreText =
      Label(b, "Target", "0", {136, 0}, {100, 50}, 32, TextAnchor::MiddleLeft, UIPalette::kAccent);

  m.totalDriftScoreText = Label(controls, "Score", "0", {0, 0}, {400, 70}, 56);
  auto* scoreRect = m.totalDriftScoreText->rectTransform();
  scoreRect->anchorMin = scoreRect->anchorMax = kTop;
  scoreRect->anchoredPosition = {0, kBarY - 70};

  Image* chain = UIFactory::CreateImage(controls, "DriftChain", kTopRight, {-186, -262}, {300, 104},
                                        UIPalette::kPanel, 26);
  m.driftScoreEffect = chain->gameObject();
  GameObject* c = chain->gameObject();
  LocalizedText::Bind(Label(c, "ChainLabel", "", {-50, 26}, {180, 30}, 22, TextAnchor::MiddleCenter,
                            UIPalette::kTextDim, false),
                      "drift.chain", "Drift");
  m.instantDriftScoreText = Label(c, "Chain", "0", {-50, -12}, {190, 54}, 44,
                                  TextAnchor::MiddleCenter, UIPalette::kAccent);

  // The ring drains through the grace period; the slider holds its value.
  Image* ringBack =
      UIFactory::CreateImage(c, "Grace", {0.5f, 0.5f}, {94, 0}, {88, 88}, kRingBack, 44);
  m.driftLoseTimeSlider = ringBack->gameObject()->AddComponent<Slider>();
  m.driftLoseTimeSlider->interactable = false;
  Image* ring = UIFactory::CreateImage(ringBack->gameObject(), "Ring", {0.5f, 0.5f}, {}, {88, 88},
                                       UIPalette::kGreen, 44);
  ring->sprite = Sprite::CreateCircle(88);
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = 2;
  ring->fillAmount = 0;
  ring->raycastTarget = false;
  m.driftLoseTimeRadial = ring;
  UIFactory::CreateImage(ringBack->gameObject(), "Hole", {0.5f, 0.5f}, {}, {66, 66},
                         UIPalette::kPanel, 33);
  m.X_MultiplierText = Label(ringBack->gameObject(), "Multiplier", "x1", {0, 0}, {80, 44}, 28);
  chain->gameObject()->SetActive(false);
}

void BuildDrift(SceneBuild& build) {
  auto panels = std::make_shared<ModePanels>();
  build.Step(&ModeScene::BuildStage);
  build.Step([panels] {
    ModePanelLabels labels;
    labels.earningKey = "result.drift";
    labels.earning = "Drift score";
    labels.extraKey = "result.combo";
    labels.extra = "Combo";
    labels.failKey = "result.targetmissed";
    labels.fail = "Time is up before the target";
    *panels = ModePanelsBuilder::Build(labels);
  });
  build.Step([panels] {
    auto* m = ModeScene::CreateManager<GameManagerDrift>(
        ModeScene::LoadCatalogue<LevelDataDrift, DriftLevelBuilder>("drift", kDriftCatalogue), *panels);
    m->tryAgain = panels->gameOver;
    m->driftScoreText = panels->earningText;
    m->bonusScoreText = panels->bonusText;
    m->comboScoreText = panels->extraText;
    BuildHud(panels->controls, *m);
  });
}

}  // namespace

void RegisterDriftScene() {
  GameManagerDrift::RegisterOps();
  SceneManager::Register(kDriftSceneIndex, "Drift", BuildDrift);
}

}  // namespace orv
