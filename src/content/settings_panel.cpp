#include "content/settings_panel.h"

#include "content/menu_scene.h"
#include "garage/ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_factory.h"
#include "settings/localization.h"
#include "settings/localize.h"
#include "settings/localized_text.h"
#include "settings/multi_settings.h"
#include "settings/settings_game.h"
#include "settings/settings_menu.h"

namespace orv {

namespace {

// Dark ink on the light grey and green option tiles.
constexpr Color kInk = UIPalette::kPanel;
constexpr Color kKnob{0.97f, 0.97f, 0.99f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};

Text* Label(SettingsPanel& panel, GameObject* parent, const std::string& name,
            const std::string& key, const std::string& fallback, Vector2 pos, Vector2 size,
            int fontSize, TextAnchor align = TextAnchor::MiddleCenter,
            Color color = UIPalette::kText) {
  Text* t = UIFactory::CreateText(parent, name, "", kCentre, pos, size, fontSize, align, color);
  t->bestFit = true;
  LocalizedText::Bind(t, key, fallback);
  return t;
}

// An on/off switch: a dark track with the knob on the left, covered while on
// by its green on-state with the knob on the right.
Toggle* Switch(GameObject* parent, const std::string& name, Vector2 pos, const std::string& op) {
  Image* track = UIFactory::CreateImage(parent, name, kCentre, pos, {124, 64}, kInk, 32);
  UIFactory::CreateImage(track->gameObject(), "Knob", kCentre, {-30, 0}, {48, 48},
                         UIPalette::kTextDim, 24);
  Image* on = UIFactory::CreateImage(track->gameObject(), "On", kCentre, {}, {124, 64},
                                     UIPalette::kGreen, 32);
  UIFactory::CreateImage(on->gameObject(), "Knob", kCentre, {30, 0}, {48, 48}, kKnob, 24);
  auto* t = track->gameObject()->AddComponent<Toggle>();
  t->targetGraphic = track;
  t->checkmark = on->gameObject();
  t->SetIsOn(true, false);
  t->onValueChanged.AddOperation(op);
  return t;
}

// The English flag: a red cross edged in white on blue.
Image* FlagEN(GameObject* parent) {
  Image* f = UIFactory::CreateImage(parent, "FlagEN", kCentre, {}, {116, 68},
                                    Color{0.0f, 0.14f, 0.49f, 1}, 6);
  GameObject* g = f->gameObject();
  UIFactory::CreateImage(g, "WhiteH", kCentre, {}, {116, 20}, kKnob);
  UIFactory::CreateImage(g, "WhiteV", kCentre, {}, {22, 68}, kKnob);
  UIFactory::CreateImage(g, "RedH", kCentre, {}, {116, 10}, Color{0.78f, 0.06f, 0.18f, 1});
  UIFactory::CreateImage(g, "RedV", kCentre, {}, {12, 68}, Color{0.78f, 0.06f, 0.18f, 1});
  return f;
}

// The Turkish flag: a white crescent and star on red.
Image* FlagTR(GameObject* parent) {
  constexpr Color kRed{0.89f, 0.04f, 0.09f, 1};
  Image* f = UIFactory::CreateImage(parent, "FlagTR", kCentre, {}, {116, 68}, kRed, 6);
  GameObject* g = f->gameObject();
  UIFactory::CreateImage(g, "Moon", kCentre, {-16, 0}, {42, 42}, kKnob, 21);
  UIFactory::CreateImage(g, "Shade", kCentre, {-8, 0}, {34, 34}, kRed, 17);
  UIFactory::CreateText(g, "Star", "\u2605", kCentre, {16, 0}, {30, 30}, 22,
                        TextAnchor::MiddleCenter, kKnob);
  return f;
}

// An option tile (a control type or a quality level): its image is what the
// panel colours grey or green.
Image* Tile(SettingsPanel& panel, GameObject* parent, const std::string& name, Vector2 pos,
            Vector2 size, const std::string& key, const std::string& fallback,
            const std::string& op, float labelY, int fontSize) {
  Image* img = UIFactory::CreateImage(parent, name, kCentre, pos, size, SettingsGame::grey, 16);
  auto* b = img->gameObject()->AddComponent<Button>();
  b->targetGraphic = img;
  b->onClick.AddOperation(op);
  Text* t = Label(panel, img->gameObject(), "Label", key, fallback, {0, labelY}, {size.x - 12, 34},
                  fontSize, TextAnchor::MiddleCenter, kInk);
  t->fontStyle = FontStyle::Bold;
  return img;
}

void Icon(GameObject* tile, const std::string& glyph, int fontSize) {
  UIFactory::CreateText(tile, "Icon", glyph, kCentre, {0, 16}, {110, 60}, fontSize,
                        TextAnchor::MiddleCenter, kInk);
}

// A phone held sideways, for the tilt tile.
void PhoneIcon(GameObject* tile) {
  Image* phone = UIFactory::CreateImage(tile, "Icon", kCentre, {0, 18}, {66, 36}, kInk, 8);
  UIFactory::CreateImage(phone->gameObject(), "Screen", kCentre, {}, {50, 24}, UIPalette::kTextDim,
                         4);
}

Image* Card(GameObject* panel, const std::string& name, float x) {
  return UIFactory::CreateImage(panel, name, kCentre, {x, -40}, {450, 410}, UIPalette::kPanelLight,
                                22);
}

template <class T>
T* BuildScenePanel(GameObject* panel, const std::string& opType) {
  T::RegisterOps();
  SettingsPanel* view = SettingsPanel::Build(panel, opType);
  T* settings = panel->AddComponent<T>();
  view->Wire(*settings);
  return settings;
}

}  // namespace

void SettingsPanel::Wire(SettingsGame& target) const {
  target.tMusic = music;
  target.tEffect = effects;
  target.languageImg = languageImg;
  target.flagEN = flagEN;
  target.flagTR = flagTR;
  target.arrowImg = arrowImg;
  target.sliderImg = sliderImg;
  target.steeringImg = steeringImg;
  target.highImg = highImg;
  target.midImg = midImg;
  target.lowImg = lowImg;
}

// ---- building --------------------------------------------------------------------

SettingsPanel* SettingsPanel::Build(GameObject* panel, const std::string& opType) {
  auto* view = panel->AddComponent<SettingsPanel>();
  SettingsPanel& v = *view;
  auto op = [&opType](const char* name) { return opType + "." + name; };

  // The panel's own title and back button, when it has them.
  if (GameObject* title = panel->FindChild("Title"))
    LocalizedText::Bind(title->GetComponent<Text>(), "settings.title", "Settings");
  if (GameObject* back = panel->FindChild("Back/Text"))
    LocalizedText::Bind(back->GetComponent<Text>(), "menu.back", "Back");

  // Left card: sound and language.
  GameObject* audio = Card(panel, "Audio", -245)->gameObject();
  Label(v, audio, "MusicLabel", "settings.music", "Music", {-80, 130}, {250, 56}, 30,
        TextAnchor::MiddleLeft);
  v.music = Switch(audio, "Music", {140, 130}, op("MusicToggle"));
  Label(v, audio, "SoundLabel", "settings.effects", "Sound effects", {-80, 30}, {250, 56}, 30,
        TextAnchor::MiddleLeft);
  v.effects = Switch(audio, "Sound", {140, 30}, op("SoundToggle"));
  Label(v, audio, "LanguageLabel", "settings.language", "Language", {-80, -80}, {250, 56}, 30,
        TextAnchor::MiddleLeft);
  Image* language =
      UIFactory::CreateImage(audio, "Language", kCentre, {140, -80}, {132, 84}, kKnob, 12);
  auto* languageButton = language->gameObject()->AddComponent<Button>();
  languageButton->targetGraphic = language;
  languageButton->onClick.AddOperation(op("SelectLanguage"));
  v.languageImg = language;
  v.flagEN = FlagEN(language->gameObject());
  v.flagTR = FlagTR(language->gameObject());
  v.flagTR->gameObject()->SetActive(false);
  Label(v, audio, "LanguageName", "settings.languagename", "English", {140, -145}, {200, 36}, 22,
        TextAnchor::MiddleCenter, UIPalette::kTextDim);

  // Right card: driving controls and graphics quality.
  GameObject* driving = Card(panel, "Driving", 245)->gameObject();
  Label(v, driving, "ControlLabel", "settings.control", "Controls", {0, 162}, {400, 44}, 28);
  Image* arrow = Tile(v, driving, "Arrow", {-140, 80}, {124, 116}, "settings.arrows", "Arrows",
                      op("Arrow"), -36, 20);
  Icon(arrow->gameObject(), "\u25C0 \u25B6", 34);
  Image* slider = Tile(v, driving, "Slider", {0, 80}, {124, 116}, "settings.tilt", "Tilt",
                       op("Slider"), -36, 20);
  PhoneIcon(slider->gameObject());
  Image* steering = Tile(v, driving, "Steering", {140, 80}, {124, 116}, "settings.steering",
                         "Steering wheel", op("Steering"), -36, 20);
  Icon(steering->gameObject(), "\u2638", 46);
  v.arrowImg = arrow;
  v.sliderImg = slider;
  v.steeringImg = steering;

  Label(v, driving, "QualityLabel", "settings.quality", "Quality", {0, -38}, {400, 44}, 28);
  v.highImg =
      Tile(v, driving, "High", {-140, -112}, {124, 76}, "settings.high", "High", op("High"), 0, 24);
  v.midImg = Tile(v, driving, "Medium", {0, -112}, {124, 76}, "settings.medium", "Medium",
                  op("Medium"), 0, 24);
  v.lowImg =
      Tile(v, driving, "Low", {140, -112}, {124, 76}, "settings.low", "Low", op("Low"), 0, 24);
  return view;
}

SettingsGame* SettingsPanel::BuildForGame(GameObject* panel) {
  return BuildScenePanel<SettingsGame>(panel, "SettingsGame");
}

MultiSettings* SettingsPanel::BuildForMulti(GameObject* panel) {
  return BuildScenePanel<MultiSettings>(panel, "MultiSettings");
}

void menu_layout::BuildSettingsPanel(GameObject* canvas, UIManager& ui) {
  constexpr float kHidden = 500;  // waits above the screen, like the other big panels
  RectTransform* p = TitledPanel(canvas, "Settings", "settings.title", "Settings", kCentre, kCentre,
                                 {1000, 560}, kHidden);
  BackButton(p->gameObject(), "Menu.BackSettings");
  ui.settings = p;
  SettingsPanel* view = SettingsPanel::Build(p->gameObject(), "SettingsMenu");

  // The panel is hidden until opened, so the settings are applied from an
  // object of their own on the menu's first frame; it holds the panel's
  // switches and images itself.
  SettingsMenu::RegisterOps();
  view->Wire(*GameObject::Create("SettingsMenu")->AddComponent<SettingsMenu>());
}

}  // namespace orv
