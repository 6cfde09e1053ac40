#include "content/level_list_panel.h"

#include "content/drift_scene.h"
#include "content/menu_scene.h"
#include "content/parking_scene.h"
#include "content/slalom_scene.h"
#include "content/stunt_scene.h"
#include "core/save_manager.h"
#include "core/utils.h"
#include "garage/ui_manager.h"
#include "modes/level_button.h"
#include "modes/level_data.h"
#include "modes/level_data_drift.h"
#include "modes/level_data_slalom.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/ops.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "settings/localized_text.h"
#include "settings/sound_manager.h"

namespace orv {

namespace {
constexpr float kHidden = 500;

void ButtonSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonSound();
}

LevelListPanel* ListOf(int mode) {
  for (LevelListPanel* p : FindObjectsOfType<LevelListPanel>())
    if (p->mode == mode) return p;
  return nullptr;
}

// What a mode's list is made of.
struct ListSpec {
  int mode;
  const char* name;
  const char* titleKey;
  const char* title;
  const char* openOp;
  const char* closeOp;
  const char* levelOp;
  std::vector<int> rewards;  // per level, its base reward
  Text* card;                // the mode card's progress text
};
}  // namespace

void LevelListPanel::Open() {
  ButtonSound();
  Refresh();
  UIManager* ui = UIManager::instance.get();
  Utils::ShowMenu(panel, ui ? ui->gameMode : nullptr, kHidden);
}

void LevelListPanel::Close() {
  ButtonSound();
  UIManager* ui = UIManager::instance.get();
  Utils::ShowMenu(ui ? ui->gameMode : nullptr, panel, kHidden);
}

void LevelListPanel::Refresh() {
  SaveManager* save = SaveManager::instance.get();
  int reached = !save                       ? 1
                : mode == kDriftSceneIndex  ? save->UnlockedDrift()
                : mode == kSlalomSceneIndex ? save->UnlockedSlalom()
                : mode == kStuntSceneIndex  ? save->UnlockedStunt()
                                            : save->UnlockedParking();
  if (!panel) return;
  for (LevelButton* b : panel->gameObject()->GetComponentsInChildren<LevelButton>(true)) {
    int n = 0;
    try {
      n = std::stoi(b->gameObject()->name);
    } catch (...) {
      continue;
    }
    bool locked = n > reached;
    if (b->lockImg) b->lockImg->gameObject()->SetActive(locked);
    if (b->tickImg) b->tickImg->gameObject()->SetActive(n < reached);
    if (b->btn) b->btn->interactable = !locked;
    if (b->rewardText) b->rewardText->gameObject()->SetActive(!locked);
  }
}

void LevelListPanel::RegisterOps() {
  Ops::Method<LevelListPanel>("LevelList.Open", &LevelListPanel::Open);
  Ops::Method<LevelListPanel>("LevelList.Close", &LevelListPanel::Close);
  Ops::Register("LevelList.OpenDrift", [](const OpArg&) {
    if (LevelListPanel* p = ListOf(kDriftSceneIndex)) p->Open();
  });
  Ops::Register("LevelList.CloseDrift", [](const OpArg&) {
    if (LevelListPanel* p = ListOf(kDriftSceneIndex)) p->Close();
  });
  Ops::Register("LevelList.OpenSlalom", [](const OpArg&) {
    if (LevelListPanel* p = ListOf(kSlalomSceneIndex)) p->Open();
  });
  Ops::Register("LevelList.CloseSlalom", [](const OpArg&) {
    if (LevelListPanel* p = ListOf(kSlalomSceneIndex)) p->Close();
  });
  Ops::Register("LevelList.OpenStunt", [](const OpArg&) {
    if (LevelListPanel* p = ListOf(kStuntSceneIndex)) p->Open();
  });
  Ops::Register("LevelList.CloseStunt", [](const OpArg&) {
    if (LevelListPanel* p = ListOf(kStuntSceneIndex)) p->Close();
  });
}

namespace menu_layout {

namespace {

void BuildList(GameObject* canvas, const ListSpec& spec) {
  RectTransform* p = TitledPanel(canvas, spec.name, spec.titleKey, spec.title, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {1000, 560}, kHidden);
  BackButton(p->gameObject(), spec.closeOp);
  auto* list = canvas->AddComponent<LevelListPanel>();
  list->panel = p;
  list->mode = spec.mode;

  // A scrolling grid of level buttons.
  Image* view = UIFactory::CreateImage(p->gameObject(), "View", {0.5f, 0.5f}, {0, -40}, {920, 420},
                                       Color{0, 0, 0, 0});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content =
      UIFactory::CreateRect(view->gameObject(), "Content", {0.5f, 1}, {0, 0}, {920, 420});
  content->pivot = {0.5f, 1};
  scroll->content = content;
  scroll->vertical = true;
  auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {160, 120};
  grid->spacing = {20, 20};
  grid->padding = {10, 10, 10, 10};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 5;
  grid->fitContent = true;

  for (size_t i = 0; i < spec.rewards.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    Button* b = UIFactory::CreateButton(content->gameObject(), std::to_string(n), std::to_string(n),
                                        {0, 1}, {}, {160, 120}, UIPalette::kBlue, 40);
    b->onClick.AddOperation(spec.levelOp, n);
    if (GameObject* label = b->gameObject()->FindChild("Text")) {
      auto* rt = label->GetComponent<RectTransform>();
      rt->anchorMin = {0, 0.35f};
    }
    auto* lb = b->gameObject()->AddComponent<LevelButton>();
    lb->btn = b;
    lb->rewardText =
        UIFactory::CreateText(b->gameObject(), "Reward", Format::N0(spec.rewards[i]), {0.5f, 0},
                              {0, 24}, {150, 30}, 22, TextAnchor::MiddleCenter, UIPalette::kAccent);
    lb->lockImg = UIFactory::CreateImage(b->gameObject(), "Lock", {0.5f, 0.5f}, {}, {160, 120},
                                         Color{0.05f, 0.06f, 0.09f, 0.72f}, 14);
    LocalizedText::Bind(
        UIFactory::CreateText(lb->lockImg->gameObject(), "Icon", "", {0.5f, 0.5f}, {0, -30},
                              {150, 36}, 22, TextAnchor::MiddleCenter, UIPalette::kTextDim),
        "mode.locked", "Locked");
    lb->tickImg = UIFactory::CreateImage(b->gameObject(), "Tick", {1, 1}, {-22, -22}, {34, 34},
                                         UIPalette::kGreen, 17);
    UIFactory::CreateText(lb->tickImg->gameObject(), "Icon", "✓", {0.5f, 0.5f}, {}, {34, 34}, 24);
  }
  list->Refresh();

  // The mode card's way in.
  if (spec.card) {
    GameObject* card = spec.card->gameObject()->parent();
    Button* levelsButton =
        UIFactory::CreateButton(card, "Levels", Localize("mode.levels", "Levels"), {1, 1},
                                {-36, -36}, {56, 56}, UIPalette::kPanel, 22);
    levelsButton->onClick.AddOperation(spec.openOp);
    if (GameObject* t = levelsButton->gameObject()->FindChild("Text"))
      t->GetComponent<Text>()->text = "≡";
  }
}

}  // namespace

void BuildLevelList(GameObject* canvas, UIManager& ui) {
  std::string error;
  if (auto levels = LevelData::LoadFile(Application::AssetPath(kParkingCatalogue), &error)) {
    ListSpec spec{
        kParkingSceneIndex,     "ParkingLevels",   "mode.parkinglevels",    "Parking levels",
        "LevelList.Open",       "LevelList.Close", "LevelSelect.OpenLevel", {},
        ui.processParking.get()};
    for (const Levels& l : levels->levels) spec.rewards.push_back(l.levelBonus);
    BuildList(canvas, spec);
  } else {
    Debug::LogError("level list: " + error);
  }
  if (auto levels = LevelDataDrift::LoadFile(Application::AssetPath(kDriftCatalogue), &error)) {
    ListSpec spec{
        kDriftSceneIndex,      "DriftLevels",          "mode.driftlevels",           "Drift levels",
        "LevelList.OpenDrift", "LevelList.CloseDrift", "LevelSelect.OpenDriftLevel", {},
        ui.processDrift.get()};
    for (const LevelsDrift& l : levels->levels) spec.rewards.push_back(l.levelBonus);
    BuildList(canvas, spec);
  } else {
    Debug::LogError("level list: " + error);
  }
  if (auto levels = LevelDataSlalom::LoadFile(Application::AssetPath(kSlalomCatalogue), &error)) {
    ListSpec spec{kSlalomSceneIndex,
                  "SlalomLevels",
                  "mode.slalomlevels",
                  "Slalom levels",
                  "LevelList.OpenSlalom",
                  "LevelList.CloseSlalom",
                  "LevelSelect.OpenSlalomLevel",
                  {},
                  ui.processSlalom.get()};
    for (const LevelsSlalom& l : levels->levels) spec.rewards.push_back(l.levelBonus);
    BuildList(canvas, spec);
  } else {
    Debug::LogError("level list: " + error);
  }
  if (auto levels = LevelData::LoadFile(Application::AssetPath(kStuntCatalogue), &error)) {
    ListSpec spec{
        kStuntSceneIndex,      "StuntLevels",          "mode.stuntlevels",           "Stunt levels",
        "LevelList.OpenStunt", "LevelList.CloseStunt", "LevelSelect.OpenStuntLevel", {},
        ui.processStunt.get()};
    for (const Levels& l : levels->levels) spec.rewards.push_back(l.levelBonus);
    BuildList(canvas, spec);
  } else {
    Debug::LogError("level list: " + error);
  }
}

}  // namespace menu_layout
}  // namespace orv
