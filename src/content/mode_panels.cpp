#include "content/mode_panels.h"

#include "content/settings_panel.h"
#include "modes/complete_animation.h"
#include "modes/deactivate_star.h"
#include "modes/icon_glow_effect.h"
#include "modes/mission_complete_anim.h"
#include "modes/pause_key.h"
#include "modes/wait_destroy.h"
#include "platform/core/tween.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_tweens.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv {

namespace {

constexpr Color kShade{0.02f, 0.03f, 0.06f, 0};
constexpr Color kHeaderGreen{0.16f, 0.62f, 0.32f, 1};
constexpr Color kHeaderRed{0.78f, 0.20f, 0.18f, 1};
constexpr Color kHeaderBlue{0.13f, 0.42f, 0.78f, 1};
constexpr Color kRow{0.16f, 0.20f, 0.28f, 1};
constexpr Color kStar{0.98f, 0.80f, 0.22f, 1};
// Where the result panels' parts wait before they slide into place.
constexpr float kSlideFrom = 900, kRiseFrom = 300;

Button* Action(GameObject* parent, const char* name, const std::string& key,
               const std::string& label, const std::string& op, Vector2 anchor, Vector2 pos,
               Vector2 size, Color color, int fontSize = 30) {
  Button* b = LocalizedText::BindLabelOf(
      UIFactory::CreateButton(parent, name, "", anchor, pos, size, color, fontSize), key, label);
  b->onClick.AddOperation(op);
  if (Text* t = b->gameObject()->FindChild("Text")->GetComponent<Text>())
    t->fontStyle = FontStyle::Bold;
  return b;
}

// A rounded panel with a coloured title band, hidden until a run needs it.
GameObject* Panel(GameObject* canvas, const char* name, const std::string& key,
                  const std::string& title, Vector2 size, Color band) {
  Image* panel =
      UIFactory::CreateImage(canvas, name, {0.5f, 0.5f}, {0, 0}, size, UIPalette::kPanel, 30);
  GameObject* p = panel->gameObject();
  Image* header =
      UIFactory::CreateImage(p, "Header", {0.5f, 1}, {0, -52}, {size.x - 36, 84}, band, 22);
  Text* t = LocalizedText::Bind(UIFactory::CreateText(header->gameObject(), "Title", "",
                                                      {0.5f, 0.5f}, {0, 0}, {size.x - 60, 70}, 44),
                                key, title);
  t->fontStyle = FontStyle::Bold;
  p->SetActive(false);
  return p;
}

// One label-and-value line of the completed panel; returns the value text.
Text* ResultRow(GameObject* panel, const char* name, const std::string& key,
                const std::string& label, float y, bool total) {
  Image* row =
      UIFactory::CreateImage(panel, name, {0.5f, 0.5f}, {0, y}, {520.0f, total ? 76.0f : 60.0f},
                             total ? UIPalette::kPanelLight : kRow, 16);
  GameObject* r = row->gameObject();
  LocalizedText::Bind(
      UIFactory::CreateText(r, "Label", "", {0, 0.5f}, {150, 0}, {260, 50}, total ? 34 : 28,
                            TextAnchor::MiddleLeft, total ? UIPalette::kText : UIPalette::kTextDim),
      key, label);
  Text* value =
      UIFactory::CreateText(r, "Value", "0", {1, 0.5f}, {-130, 0}, {220, 56}, total ? 42 : 32,
                            TextAnchor::MiddleRight, total ? UIPalette::kAccent : UIPalette::kText);
  value->fontStyle = FontStyle::Bold;
  return value;
}

void BuildControls(GameObject* canvas, ModePanels& out) {
  RectTransform* controls = UIFactory::CreateFill(canvas, "Controls");
  out.controls = controls->gameObject();
  Button* pause = Action(out.controls, "Pause", "mode.pausebutton", "II", "Mode.Pause", {0, 1},
                         {64, -64}, {88, 88}, UIPalette::kPanel, 22);
  pause->gameObject()->GetComponent<Image>()->cornerRadius = 44;
  out.pauseButton = pause->gameObject();
  // Beside the pause button: the top right belongs to the dashboard buttons.
  Image* pill = UIFactory::CreateImage(out.controls, "LevelPill", {0, 1}, {240, -64}, {200, 64},
                                       UIPalette::kPanel, 32);
  out.levelText = UIFactory::CreateText(pill->gameObject(), "Level", "", {0.5f, 0.5f}, {0, 0},
                                        {190, 56}, 30, TextAnchor::MiddleCenter, UIPalette::kText);
  out.levelText->fontStyle = FontStyle::Bold;
}

void BuildPause(GameObject* canvas, ModePanels& out) {
  GameObject* p = Panel(canvas, "Pause", "mode.paused", "Paused", {560, 520}, kHeaderBlue);
  out.pause = p;
  Action(p, "Continue", "mode.continue", "Continue", "Mode.Continue", {0.5f, 0.5f}, {0, 60},
         {400, 84}, UIPalette::kGreen, 34);
  Action(p, "Restart", "mode.restart", "Restart", "Mode.Restart", {0.5f, 0.5f}, {0, -40}, {400, 72},
         UIPalette::kPanelLight);
  Action(p, "Settings", "mode.settings", "Settings", "Mode.Settings", {0.5f, 0.5f}, {0, -124},
         {400, 72}, UIPalette::kPanelLight);
  Action(p, "MainMenu", "menu.mainmenu", "Main menu", "Mode.MainMenu", {0.5f, 0.5f}, {0, -208},
         {400, 72}, UIPalette::kPanelLight);
}

void BuildSettings(GameObject* canvas, ModePanels& out) {
  GameObject* s = Panel(canvas, "Settings", "settings.title", "Settings", {1000, 640}, kHeaderBlue);
  out.settings = s;
  // The same controls as the menu's settings, applied by SettingsGame here.
  GameObject* body =
      UIFactory::CreateRect(s, "Body", {0.5f, 0.5f}, {0, -10}, {1000, 560})->gameObject();
  SettingsPanel::BuildForGame(body);
  Action(s, "Back", "mode.back", "Back", "Mode.SettingsBack", {0, 1}, {110, -52}, {170, 64},
         UIPalette::kAccent);
}

void BuildCompleted(GameObject* canvas, const ModePanelLabels& labels, ModePanels& out) {
  GameObject* c =
      Panel(canvas, "Completed", "result.completed", "Level completed", {640, 600}, kHeaderGreen);
  out.completed = c;
  const bool four = !labels.extraKey.empty();
  const float top = four ? 164.0f : 150.0f, step = four ? 64.0f : 70.0f;
  out.earningText = ResultRow(c, "Earning", labels.earningKey, labels.earning, top, false);
  out.bonusText = ResultRow(c, "Bonus", labels.bonusKey, labels.bonus, top - step, false);
  if (four)
    out.extraText = ResultRow(c, "Extra", labels.extraKey, labels.extra, top - 2 * step, false);
  out.totalText = ResultRow(c, "Total", labels.totalKey, labels.total, four ? -46 : -2, true);

  out.doubleButton =
      Action(c, "Double", "result.double", "x2  Watch ad", "Mode.DoubleEarnings", {0.5f, 0.5f},
             {0, four ? -140.0f : -108.0f}, {520, 84}, UIPalette::kAccent, 32);
  // The shine: a soft light band sweeping over the button again and again.
  Image* shine = UIFactory::CreateImage(out.doubleButton->gameObject(), "Shine", {0.5f, 0.5f},
                                        {-200, 0}, {60, 76}, Color(1, 1, 1, 0.28f), 12);
  shine->raycastTarget = false;
  out.doubleShine = shine->gameObject();
  UiTween::MoveX(shine->rectTransform(), 200, 1.6f)
      .SetEase(Ease::InOutSine)
      .SetLoopRestart()
      .SetIgnoreTimeScale();

  GameObject* buttons =
      UIFactory::CreateRect(c, "Buttons", {0.5f, 0}, {0, 0}, {560, 80})->gameObject();
  // A glow that now and then lights up behind the next-level button.
  Image* glow = UIFactory::CreateImage(buttons, "NextGlow", {0.5f, 0.5f}, {188, 62}, {196, 96},
                                       Color(0.55f, 1, 0.6f, 0), 26);
  glow->raycastTarget = false;
  glow->gameObject()->AddComponent<IconGlowEffect>()->effectCount = 3;
  Action(buttons, "MainMenu", "menu.mainmenu", "Menu", "Mode.MainMenu", {0.5f, 0.5f}, {-188, 62},
         {176, 76}, UIPalette::kPanelLight, 24);
  Action(buttons, "Restart", "mode.restart", "Restart", "Mode.Restart", {0.5f, 0.5f}, {0, 62},
         {176, 76}, UIPalette::kPanelLight, 26);
  Action(buttons, "Next", "mode.next", "Next", "Mode.NextLevel", {0.5f, 0.5f}, {188, 62}, {176, 76},
         UIPalette::kGreen, 30);

  // Two stars by the title that fade out after the first seconds.
  for (float x : {-250.0f, 250.0f}) {
    Text* star = UIFactory::CreateText(c, "Star", "\u2605", {0.5f, 1}, {x, -52}, {60, 60}, 44,
                                       TextAnchor::MiddleCenter, kStar);
    star->gameObject()->AddComponent<DeactivateStar>();
  }
  // The rows, the double button and then the buttons slide in one by one.
  auto* slide = c->AddComponent<CompleteAnimation>();
  for (const char* name : {"Earning", "Bonus", "Extra", "Total", "Double"})
    if (GameObject* part = c->FindChild(name)) {
      auto* rt = part->GetComponent<RectTransform>();
      rt->anchoredPosition.x = kSlideFrom;
      slide->slidingObjects.emplace_back(rt);
    }
  auto* row = buttons->GetComponent<RectTransform>();
  row->anchoredPosition.y = -kRiseFrom;
  slide->slidingObjects.emplace_back(row);
}

void BuildGameOver(GameObject* canvas, const ModePanelLabels& labels, ModePanels& out) {
  GameObject* g =
      Panel(canvas, "GameOver", "result.failed", "Level failed", {600, 420}, kHeaderRed);
  out.gameOver = g;
  // The reason drops in, the buttons follow.
  RectTransform* info = UIFactory::CreateRect(g, "Info", {0.5f, 0.5f}, {0, kRiseFrom}, {560, 80});
  out.failReason = LocalizedText::Bind(
      UIFactory::CreateText(info->gameObject(), "Reason", "", {0.5f, 0.5f}, {0, 40}, {540, 60}, 30,
                            TextAnchor::MiddleCenter, UIPalette::kTextDim),
      labels.failKey, labels.fail);
  RectTransform* buttons =
      UIFactory::CreateRect(g, "Buttons", {0.5f, 0}, {0, -kRiseFrom}, {560, 90});
  Action(buttons->gameObject(), "Restart", "mode.tryagain", "Try again", "Mode.Restart",
         {0.5f, 0.5f}, {-120, 76}, {240, 84}, UIPalette::kAccent, 32);
  Action(buttons->gameObject(), "MainMenu", "menu.mainmenu", "Main menu", "Mode.MainMenu",
         {0.5f, 0.5f}, {140, 76}, {220, 84}, UIPalette::kPanelLight, 28);
  auto* anim = g->AddComponent<MissionCompleteAnim>();
  anim->info = info;
  anim->buttons = buttons;
  anim->time = 0.5f;
  g->AddComponent<MissionFailAnim>();
}

void BuildWatchVideo(GameObject* canvas, const ModePanelLabels& labels, ModePanels& out) {
  GameObject* w = Panel(canvas, "WatchVideo", "result.continue", "Continue?", {600, 420},
                        UIPalette::kAccentDark);
  out.watchVideo = w;
  LocalizedText::Bind(UIFactory::CreateText(w, "Offer", "", {0.5f, 0.5f}, {0, 58}, {540, 56}, 30,
                                            TextAnchor::MiddleCenter, UIPalette::kTextDim),
                      "result.continueoffer", "Watch a video and drive on");
  UIFactory::CreateImage(w, "BarBack", {0.5f, 0.5f}, {0, -8}, {480, 22}, kRow, 11);
  Image* bar =
      UIFactory::CreateImage(w, "Bar", {0.5f, 0.5f}, {0, -8}, {480, 22}, UIPalette::kAccent, 11);
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  Action(w, "Watch", "result.watch", "Watch", labels.continueOp, {0.5f, 0}, {0, 80}, {320, 88},
         UIPalette::kGreen, 34);
  out.countdownBar = bar;
  if (!labels.waitDestroyCountdown) return;
  out.countdown = w->AddComponent<WaitDestroy>();
  out.countdown->videoBar = bar;
}

}  // namespace

ModePanels ModePanelsBuilder::Build(const ModePanelLabels& labels) {
  ModePanels out;
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  out.canvas = canvas->gameObject();
  BuildControls(out.canvas, out);

  Image* shade = UIFactory::CreateImage(out.canvas, "Background", {0.5f, 0.5f}, {}, {}, kShade);
  shade->rectTransform()->Stretch();
  out.background = shade->rectTransform();
  shade->gameObject()->SetActive(false);

  BuildPause(out.canvas, out);
  BuildSettings(out.canvas, out);
  BuildCompleted(out.canvas, labels, out);
  BuildGameOver(out.canvas, labels, out);
  if (!labels.continueOp.empty()) BuildWatchVideo(out.canvas, labels, out);
  PauseKey* key = out.canvas->AddComponent<PauseKey>();
  key->pauseButton = out.pauseButton;
  key->pausePanel = out.pause;
  return out;
}

}  // namespace orv
