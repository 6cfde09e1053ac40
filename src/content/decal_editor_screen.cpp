#include "content/decal_editor_screen.h"

#include <tuple>

#include "decals/color_picker.h"
#include "decals/decal_system_ui.h"
#include "decals/decal_touch.h"
#include "decals/decals_controller.h"
#include "decals/select_view_ui.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"

namespace orv {

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kInk{0.07f, 0.09f, 0.13f, 1};

Button* Labelled(GameObject* parent, const std::string& name, const char* key, const char* text,
                 Vector2 pos, Vector2 size, Color color = UIPalette::kPanelLight, int font = 24) {
  return UIFactory::CreateButton(parent, name, Localize(key, text), kCentre, pos, size, color,
                                 font);
}

RectTransform* Panel(GameObject* canvas, const std::string& name, Vector2 anchor, Vector2 pos,
                     Vector2 size) {
  Image* p = UIFactory::CreateImage(canvas, name, anchor, pos, size, UIPalette::kPanel, 24);
  return p->rectTransform();
}

ScrollRect* Scroll(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
  Image* view = UIFactory::CreateImage(parent, name, kCentre, pos, size, Color{0, 0, 0, 0.25f}, 12);
  auto* s = view->gameObject()->AddComponent<ScrollRect>();
  s->viewport = UIFactory::CreateRect(view->gameObject(), "Viewport", kCentre, {}, size);
  s->vertical = true;
  return s;
}

// A white texture whose alpha runs 0 -> 1 left to right, or the hue circle.
std::shared_ptr<Sprite> Gradient(bool hue) {
  auto t = Texture2D::Create(128, 1);
  for (int x = 0; x < 128; ++x) {
    float f = static_cast<float>(x) / 127.0f;
    t->SetPixel(x, 0, hue ? ColorPicker::HSV(f, 1, 1) : Color(1, 1, 1, f));
  }
  t->SetWrapMode(TextureWrapMode::Clamp);
  t->Apply();
  return Sprite::FromTexture(t);
}

// A track with a handle; `layers` images over it from the bottom up.
Slider* Track(GameObject* parent, const std::string& name, float y, Image** under, Image** over,
              bool hue) {
  Image* track = UIFactory::CreateImage(parent, name, kCentre, {0, y}, {280, 30}, kClear, 0);
  Image* a = UIFactory::CreateImage(track->gameObject(), "Background1", kCentre, {}, {280, 30},
                                    Color::white());
  a->raycastTarget = false;
  Image* b = UIFactory::CreateImage(track->gameObject(), "Background2", kCentre, {}, {280, 30},
                                    Color::white());
  b->raycastTarget = false;
  if (hue) {
    a->sprite = Gradient(true);
    b->gameObject()->SetActive(false);
  } else {
    b->sprite = Gradient(false);
  }
  Image* handle = UIFactory::CreateImage(track->gameObject(), "Handle", {0, 0.5f}, {}, {20, 40},
                                         UIPalette::kText, 6);
  auto* s = track->gameObject()->AddComponent<Slider>();
  s->targetGraphic = track;
  s->handleRect = handle->rectTransform();
  if (under) *under = a;
  if (over) *over = b;
  return s;
}

// An on/off switch: a dark track, covered while on by its green state.
Toggle* Switch(GameObject* parent, const std::string& name, Vector2 pos, bool on) {
  Image* track = UIFactory::CreateImage(parent, name, kCentre, pos, {100, 50}, kInk, 25);
  UIFactory::CreateImage(track->gameObject(), "Knob", kCentre, {-24, 0}, {38, 38},
                         UIPalette::kTextDim, 19);
  Image* shown = UIFactory::CreateImage(track->gameObject(), "On", kCentre, {}, {100, 50},
                                        UIPalette::kGreen, 25);
  UIFactory::CreateImage(shown->gameObject(), "Knob", kCentre, {24, 0}, {38, 38}, UIPalette::kText,
                         19);
  auto* t = track->gameObject()->AddComponent<Toggle>();
  t->targetGraphic = track;
  t->checkmark = shown->gameObject();
  t->SetIsOn(on, false);
  return t;
}

}  // namespace

DecalSystemUI* BuildDecalEditorScreen(GameObject* canvas, DecalsController* controller,
                                      DecalTouch* touch) {
  GameObject* go = GameObject::Create("DecalSystemUI");
  auto* ui = go->AddComponent<DecalSystemUI>();
  ui->decalController = controller;
  ui->decalTouch = touch;
  ui->screen = canvas;

  // ---- main panel: views, the layer list, add, counter, history -------------------------
  RectTransform* main = Panel(canvas, "Main", {1, 0.5f}, {-185, -40}, {340, 560});
  ui->mainSelectUI = main->gameObject();
  GameObject* m = main->gameObject();
  const std::tuple<const char*, const char*, const char*, float> views[] = {
      {"LeftView", "decal.left", "Left", -108},
      {"TopView", "decal.top", "Top", 0},
      {"RightView", "decal.right", "Right", 108}};
  for (auto [name, key, text, x] : views) {
    Button* b = Labelled(m, name, key, text, {x, 230}, {100, 64}, UIPalette::kBlue, 22);
    b->onClick.AddOperation(std::string("DecalSystemUI.") + name);
    Image* marker = UIFactory::CreateImage(b->gameObject(), "Selected", {0.5f, 0}, {0, 4}, {80, 8},
                                           UIPalette::kAccent, 4);
    marker->raycastTarget = false;
    std::string n = name;
    if (n == "LeftView") ui->leftViewButton = b, ui->leftViewMarker = marker->gameObject();
    if (n == "TopView") ui->topViewButton = b, ui->topViewMarker = marker->gameObject();
    if (n == "RightView") ui->rightViewButton = b, ui->rightViewMarker = marker->gameObject();
  }
  ui->layersScrollRect = Scroll(m, "Layers", {0, 20}, {300, 330});
  Button* add =
      Labelled(m, "Add", "decal.add", "Add decal", {-55, -190}, {190, 64}, UIPalette::kAccent, 26);
  add->onClick.AddOperation("DecalSystemUI.AddButtonOnClick");
  ui->addLayerButton = add;
  ui->layerCountText = UIFactory::CreateText(m, "Count", "0/10", kCentre, {100, -190}, {100, 50},
                                             28, TextAnchor::MiddleCenter, UIPalette::kText);
  Button* undo = Labelled(m, "Undo", "decal.undo", "Undo", {-75, -245}, {140, 44});
  undo->onClick.AddOperation("DecalSystemUI.Undo");
  ui->undoButton = undo;
  Button* redo = Labelled(m, "Redo", "decal.redo", "Redo", {75, -245}, {140, 44});
  redo->onClick.AddOperation("DecalSystemUI.Redo");
  ui->redoButton = redo;

  // ---- category panel and thumbnails -------------------------------------------------------
  RectTransform* cat = Panel(canvas, "Category", {0, 0.5f}, {235, -80}, {440, 480});
  ui->categoryUI = cat->gameObject();
  GameObject* c = cat->gameObject();
  UIFactory::CreateText(c, "Title", Localize("decal.categories", "Decals"), kCentre, {-60, 200},
                        {280, 50}, 30);
  Labelled(c, "Close", "decal.close", "Close", {150, 200}, {110, 52})
      ->onClick.AddOperation("DecalSystemUI.CloseCategory");
  RectTransform* buttons = UIFactory::CreateRect(c, "Categories", kCentre, {0, 125}, {420, 100});
  ui->categoryContent = buttons->gameObject();
  const auto& cats = controller->categoryData.categories;
  for (size_t i = 0; i < cats.size(); ++i) {
    const float x = -150 + 100 * static_cast<float>(i % 4), y = 24 - 50 * static_cast<float>(i / 4);
    Button* b = UIFactory::CreateButton(buttons->gameObject(), cats[i].name,
                                        Localize("decal.cat." + cats[i].name, cats[i].name),
                                        kCentre, {x, y}, {96, 44}, UIPalette::kBlue, 17);
    b->onClick.AddOperation("DecalSystemUI.SetCategoryOnClick", cats[i].name);
  }
  ui->thumbnailsScrollRect = Scroll(canvas, "Thumbnails", {}, {380, 300});
  RectTransform* thumbs = ui->thumbnailsScrollRect->GetComponent<RectTransform>();
  thumbs->SetAnchors({0, 0.5f}, {0, 0.5f});
  thumbs->anchoredPosition = {235, -160};

  // ---- edit panel --------------------------------------------------------------------------
  RectTransform* edit = Panel(canvas, "Edit", {1, 0.5f}, {-185, -40}, {340, 560});
  ui->layerEditUI = edit->gameObject();
  GameObject* e = edit->gameObject();
  Button* ok = Labelled(e, "OK", "ok", "OK", {-80, 230}, {150, 64}, UIPalette::kGreen, 26);
  ok->onClick.AddOperation("DecalSystemUI.OnEditOk");
  ui->editOkButton = ok;
  if (GameObject* label = ok->gameObject()->FindChild("Text"))
    ui->okPrice = label->GetComponent<Text>();
  Button* del =
      Labelled(e, "Delete", "decal.delete", "Delete", {80, 230}, {150, 64}, UIPalette::kRed, 24);
  del->onClick.AddOperation("DecalSystemUI.OnEditDelete");
  ui->editDeleteButton = del;
  for (auto [name, key, text, x] : {std::tuple{"LockX", "decal.lockx", "Width only", -80.0f},
                                    std::tuple{"LockY", "decal.locky", "Height only", 80.0f}}) {
    Button* b = Labelled(e, name, key, text, {x, 160}, {150, 52}, UIPalette::kPanelLight, 20);
    b->onClick.AddOperation(std::string("DecalSystemUI.On") + name);
    Image* marker = UIFactory::CreateImage(b->gameObject(), "Locked", {0.5f, 0}, {0, 4}, {110, 6},
                                           UIPalette::kAccent, 3);
    marker->raycastTarget = false;
    (std::string(name) == "LockX" ? ui->lockXButton : ui->lockYButton) = b;
    (std::string(name) == "LockX" ? ui->lockXMarker : ui->lockYMarker) = marker->gameObject();
  }
  UIFactory::CreateText(e, "FlipLabel", Localize("decal.mirror", "Mirror"), kCentre, {-60, 95},
                        {180, 44}, 24, TextAnchor::MiddleLeft);
  Toggle* flip = Switch(e, "FlipH", {90, 95}, false);
  ui->flipHToggle = flip;

  RectTransform* pickerRect =
      UIFactory::CreateRect(e, "ColorPicker", kCentre, {0, -30}, {300, 170});
  auto* picker = pickerRect->gameObject()->AddComponent<ColorPicker>();
  Image *s1 = nullptr, *s2 = nullptr, *v1 = nullptr, *v2 = nullptr;
  picker->sliderH = Track(pickerRect->gameObject(), "Hue", 55, nullptr, nullptr, true);
  picker->sliderS = Track(pickerRect->gameObject(), "Saturation", 0, &s1, &s2, false);
  picker->sliderV = Track(pickerRect->gameObject(), "Value", -55, &v1, &v2, false);
  v1->color = Color::black();
  picker->backgroundS1 = s1;
  picker->backgroundS2 = s2;
  picker->backgroundV1 = v1;
  picker->backgroundV2 = v2;
  ui->colorPicker = picker;

  Labelled(e, "Duplicate", "decal.duplicate", "Duplicate", {-80, -170}, {150, 52})
      ->onClick.AddOperation("DecalSystemUI.Duplicate");
  Labelled(e, "Mirror", "decal.mirrorcopy", "Other side", {80, -170}, {150, 52})
      ->onClick.AddOperation("DecalSystemUI.MirrorCopy");

  // ---- numeric panel and snapping, beside the edit panel -------------------------------------
  RectTransform* num = Panel(canvas, "Numeric", {0, 0.5f}, {175, -40}, {320, 400});
  ui->numericUI = num->gameObject();
  GameObject* n = num->gameObject();
  const std::tuple<const char*, const char*, const char*, Ref<InputField>*> rows[] = {
      {"X", "decal.x", "Across", &ui->numX},
      {"Y", "decal.y", "Along", &ui->numY},
      {"W", "decal.w", "Width", &ui->numW},
      {"H", "decal.h", "Height", &ui->numH},
      {"R", "decal.r", "Turn", &ui->numR}};
  float y = 150;
  for (auto [name, key, text, field] : rows) {
    UIFactory::CreateText(n, std::string(name) + "Label", Localize(key, text), kCentre, {-80, y},
                          {140, 44}, 22, TextAnchor::MiddleLeft);
    Image* box = UIFactory::CreateImage(n, name, kCentre, {70, y}, {140, 48}, UIPalette::kText, 10);
    Text* value = UIFactory::CreateText(box->gameObject(), "Text", "", kCentre, {}, {130, 44}, 24,
                                        TextAnchor::MiddleCenter, UIPalette::kPanel);
    auto* f = box->gameObject()->AddComponent<InputField>();
    f->targetGraphic = box;
    f->textComponent = value;
    f->characterLimit = 9;
    *field = f;
    y -= 58;
  }
  UIFactory::CreateText(n, "SnapLabel", Localize("decal.snap", "Snap"), kCentre, {-80, y},
                        {140, 44}, 22, TextAnchor::MiddleLeft);
  Toggle* snap = Switch(n, "Snap", {70, y}, true);
  ui->snapToggle = snap;

  ui->numericUI->SetActive(false);
  ui->categoryUI->SetActive(false);
  ui->layerEditUI->SetActive(false);
  ui->thumbnailsScrollRect->gameObject()->SetActive(false);
  return ui;
}

}  // namespace orv
