#include "content/engine_sound_screen.h"

#include <cmath>
#include <numbers>
#include <string>

#include "driving/hold_button.h"
#include "garage/engine_sound_menu.h"
#include "garage/needle_dots.h"
#include "garage/rev_simulator.h"
#include "garage/ui_manager.h"
#include "platform/audio/engine_sound_pack.h"
#include "platform/sound/engine_sound_source.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_factory.h"
#include "settings/localized_text.h"

namespace orv::menu_layout {

namespace {

constexpr float kDialRadius = 120;
constexpr float kZeroAngle = 100;  // degrees left of straight up where 0 rpm sits

std::string Capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// A rev counter: 0 to 8 (thousands) over 200 degrees, red from 6.5.
Transform* RevDial(GameObject* parent) {
  Image* dial = UIFactory::CreateImage(parent, "RevDial", {1, 1}, {-160, 170}, {2 * kDialRadius + 20, 2 * kDialRadius + 20},
                                       Color{0.07f, 0.08f, 0.11f, 0.96f}, kDialRadius + 10);
  GameObject* d = dial->gameObject();
  for (int k = 0; k <= 8; ++k) {
    float a = (kZeroAngle - 25.0f * static_cast<float>(k)) * std::numbers::pi_v<float> / 180.0f;
    Vector2 dir{-std::sin(a), std::cos(a)};
    Color c = k >= 7 ? UIPalette::kRed : UIPalette::kText;
    UIFactory::CreateText(d, "Mark" + std::to_string(k), std::to_string(k), {0.5f, 0.5f},
                          {dir.x * (kDialRadius - 30), dir.y * (kDialRadius - 30)}, {40, 32}, 24,
                          TextAnchor::MiddleCenter, c);
    for (int h = 0; h < (k < 8 ? 2 : 1); ++h) {
      float ta = a - (h * 12.5f) * std::numbers::pi_v<float> / 180.0f;
      Vector2 td{-std::sin(ta), std::cos(ta)};
      float size = h == 0 ? 9.0f : 5.0f;
      UIFactory::CreateImage(d, "Tick", {0.5f, 0.5f},
                             {td.x * (kDialRadius - 6), td.y * (kDialRadius - 6)}, {size, size},
                             k >= 7 ? UIPalette::kRed : UIPalette::kTextDim, size / 2);
    }
  }
  LocalizedText::Bind(UIFactory::CreateText(d, "Unit", "", {0.5f, 0.5f}, {0, -62}, {160, 28}, 18,
                                            TextAnchor::MiddleCenter, UIPalette::kTextDim),
                      "es.rpm", "x1000 rpm");
  // The needle turns about the dial's centre; at rotation 0 it rests on the 0 mark.
  RectTransform* pivot = UIFactory::CreateRect(d, "Needle", {0.5f, 0.5f}, {}, {0, 0});
  auto* dotsNeedle = pivot->gameObject()->AddComponent<NeedleDots>();
  dotsNeedle->zeroAngle = kZeroAngle;
  dotsNeedle->length = kDialRadius - 44;
  for (int i = 0; i < 14; ++i) {
    float size = 12.0f - 0.4f * static_cast<float>(i);
    dotsNeedle->dots.push_back(UIFactory::CreateImage(pivot->gameObject(), "Dot", {0.5f, 0.5f}, {},
                                                      {size, size}, UIPalette::kAccent, size / 2)
                                   ->rectTransform());
  }
  UIFactory::CreateImage(d, "Hub", {0.5f, 0.5f}, {}, {26, 26}, UIPalette::kPanelLight, 13);
  return &pivot->transform();
}

}  // namespace

void BuildEngineSoundScreen(GameObject* controller, UIManager& ui) {
  GameObject* bar = ui.downES->gameObject();
  for (const auto& child : bar->children())
    if (child->name == "Hint") child->SetActive(false);  // the panel's own controls take the bar

  auto* menu = controller->AddComponent<EngineSoundMenu>();
  const auto& packs = EngineSoundPacks();
  for (int i = 0; i < static_cast<int>(packs.size()); ++i) {
    GameObject::Create("Pack" + std::to_string(i), controller)->AddComponent<EngineSoundSource>()->pack = i;

    float x = -570 + 140 * static_cast<float>(i);
    Button* b = UIFactory::CreateButton(bar, "Sound" + std::to_string(i), "", {0.5f, 0.5f}, {x, 0},
                                        {130, 88}, Color::white(), 22);
    // The button's white picture takes the selection colour; its face is a
    // darker plate inside it.
    Image* face = UIFactory::CreateImage(b->gameObject(), "Face", {0.5f, 0.5f}, {}, {120, 78},
                                         UIPalette::kPanelLight, 12);
    face->raycastTarget = false;
    LocalizedText::Bind(UIFactory::CreateText(face->gameObject(), "Name", "", {0.5f, 0.5f}, {0, 8},
                                              {118, 36}, 22),
                        "es.pack" + std::to_string(i), Capitalised(packs[i].name));
    b->onClick.AddOperation("EngineSoundMenu.ChangeCarSound", i);
    menu->carSoundButtons.push_back(b->GetComponent<Image>());
    Image* lock = UIFactory::CreateImage(face->gameObject(), "Lock", {0.5f, 0}, {0, 14}, {104, 24},
                                         Color{0.05f, 0.06f, 0.09f, 0.8f}, 8);
    lock->raycastTarget = false;
    LocalizedText::Bind(UIFactory::CreateText(lock->gameObject(), "Text", "", {0.5f, 0.5f}, {},
                                              {104, 24}, 16, TextAnchor::MiddleCenter,
                                              UIPalette::kTextDim),
                        "mode.locked", "Locked");
    menu->carSoundLocks.push_back(lock->gameObject());
    Image* tick = UIFactory::CreateImage(b->gameObject(), "Tick", {1, 1}, {-2, -2}, {36, 36},
                                         UIPalette::kGreen, 18);
    tick->raycastTarget = false;
    UIFactory::CreateText(tick->gameObject(), "Icon", "✓", {0.5f, 0.5f}, {}, {36, 36}, 24);
    tick->gameObject()->SetActive(false);
    menu->carSoundTicks.push_back(tick->gameObject());
  }

  menu->priceText = UIFactory::CreateText(bar, "Price", "", {0.5f, 0.5f}, {280, 0}, {140, 50}, 32,
                                          TextAnchor::MiddleCenter, UIPalette::kAccent);
  menu->priceText->fontStyle = FontStyle::Bold;
  menu->buyButton = LocalizedText::BindLabelOf(
      UIFactory::CreateButton(bar, "Buy", "", {0.5f, 0.5f}, {420, 0}, {120, 80}, UIPalette::kGreen, 28),
      "es.buy", "Buy");
  menu->rentButton = LocalizedText::BindLabelOf(
      UIFactory::CreateButton(bar, "Rent", "", {0.5f, 0.5f}, {565, 0}, {140, 80}, UIPalette::kBlue, 24),
      "es.rent", "Watch ad");

  // Above the bar: the rev counter, the rev slider and the hold-to-rev button.
  menu->RPMNeedle = RevDial(bar);
  Image* rev = UIFactory::CreateImage(bar, "Rev", {1, 1}, {-420, 110}, {200, 120},
                                      UIPalette::kRed, 24);
  auto* hold = rev->gameObject()->AddComponent<HoldButton>();
  hold->targetGraphic = rev;
  LocalizedText::Bind(UIFactory::CreateText(rev->gameObject(), "Text", "", {0.5f, 0.5f}, {}, {190, 60}, 34),
                      "es.rev", "REV")
      ->fontStyle = FontStyle::Bold;
  rev->gameObject()->AddComponent<RevSimulator>();
  menu->gasPedalButton = rev->gameObject();

  Image* track = UIFactory::CreateImage(bar, "RpmSlider", {0, 1}, {330, 40}, {560, 18},
                                        UIPalette::kPanelLight, 9);
  Image* fill = UIFactory::CreateImage(track->gameObject(), "Fill", {0, 0.5f}, {}, {0, 18},
                                       UIPalette::kAccent, 9);
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->targetGraphic = track;
  slider->fillRect = fill->rectTransform();
  slider->minValue = 0;
  slider->maxValue = 8000;
  slider->interactable = false;
  menu->rpmSlider = slider;
}

void RegisterEngineSoundOps() { EngineSoundMenu::RegisterOps(); }

}  // namespace orv::menu_layout
