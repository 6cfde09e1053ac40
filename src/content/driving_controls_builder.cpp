#include "content/driving_controls_builder.h"

#include <string>

#include "driving/control_settings.h"
#include "driving/gear_control.h"
#include "driving/hold_button.h"
#include "driving/mobile_buttons.h"
#include "driving/mobile_multi_control.h"
#include "driving/set_auto_gear_state.h"
#include "driving/ui_dashboard_multi.h"
#include "driving/ui_steering_wheel_controller.h"
#include "online/mobile_multi_light.h"
#include "online/send_light_event.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_factory.h"

namespace orv {

namespace {

// Everything stays see-through so the road shows between the thumbs.
constexpr float kControlAlpha = 0.55f;
constexpr float kMargin = 24;
constexpr float kRadius = 22;
constexpr Vector2 kBottomLeft{0, 0};
constexpr Vector2 kBottomRight{1, 0};
constexpr Vector2 kTopRight{1, 1};

Color Faded(Color c, float alpha = kControlAlpha) { return {c.r, c.g, c.b, alpha}; }

void Pin(RectTransform* rt, Vector2 corner) {
  rt->SetAnchors(corner, corner);
  rt->pivot = corner;
}

Text* Label(GameObject* parent, const std::string& text, int size, Color color = UIPalette::kText) {
  Text* t = UIFactory::CreateText(parent, "Text", text, {0.5f, 0.5f}, {}, {}, size);
  t->rectTransform()->Stretch();
  t->fontStyle = FontStyle::Bold;
  t->color = color;
  return t;
}

HoldButton* Pedal(GameObject* parent, const std::string& name, const std::string& glyph,
                  Vector2 corner, Vector2 position, Vector2 size, Color color, int fontSize = 48) {
  Image* img = UIFactory::CreateImage(parent, name, corner, position, size, Faded(color), kRadius);
  Pin(img->rectTransform(), corner);
  auto* b = img->gameObject()->AddComponent<HoldButton>();
  b->targetGraphic = img;
  if (!glyph.empty()) Label(img->gameObject(), glyph, fontSize);
  return b;
}

// The ribbed tread of a foot pedal: the picture tells gas from brake by
// shape and colour, with no words to translate.
void Tread(HoldButton* pedal, int ribs) {
  GameObject* go = pedal->gameObject();
  const Vector2 size = pedal->GetComponent<RectTransform>()->sizeDelta;
  const float pitch = (size.y - 40) / static_cast<float>(ribs);
  for (int i = 0; i < ribs; ++i) {
    const float y = -size.y / 2 + 20 + pitch * (static_cast<float>(i) + 0.5f);
    Image* rib = UIFactory::CreateImage(go, "Rib", {0.5f, 0.5f}, {0, y}, {size.x - 36, 10},
                                        Faded(UIPalette::kText, 0.7f), 5);
    rib->raycastTarget = false;
  }
}

// A round dashboard key; `lamp` gives it a light that the controls tint.
Button* DashKey(GameObject* row, const std::string& name, const std::string& glyph, float x,
                Image** lamp = nullptr) {
  constexpr float kSize = 76;
  Image* img = UIFactory::CreateImage(row, name, kTopRight, {x, 0}, {kSize, kSize},
                                      Faded(UIPalette::kPanel, 0.6f), kSize / 2);
  Pin(img->rectTransform(), kTopRight);
  auto* b = img->gameObject()->AddComponent<Button>();
  b->targetGraphic = img;
  Color glyphColor = UIPalette::kText;
  if (lamp) {
    *lamp = UIFactory::CreateImage(img->gameObject(), "Lamp", {0.5f, 0.5f}, {}, {50, 50},
                                   Color::white(), 25);
    (*lamp)->raycastTarget = false;
    glyphColor = UIPalette::kPanel;
  }
  Label(lamp ? (*lamp)->gameObject() : img->gameObject(), glyph, 28, glyphColor);
  return b;
}

UISteeringWheelController* Wheel(GameObject* parent) {
  constexpr float kSize = 270;
  Image* img = UIFactory::CreateImage(parent, "SteeringWheel", kBottomLeft, {kSize / 2, kSize / 2},
                                      {kSize, kSize}, Faded(UIPalette::kPanel, 0.5f), kSize / 2);
  // Turns about its middle.
  img->rectTransform()->pivot = {0.5f, 0.5f};
  GameObject* go = img->gameObject();
  go->AddComponent<CanvasGroup>();
  auto part = [go](const char* name, Vector2 pos, Vector2 size, Color c, float r) {
    Image* p = UIFactory::CreateImage(go, name, {0.5f, 0.5f}, pos, size, c, r);
    p->raycastTarget = false;
  };
  part("Spoke", {0, 0}, {kSize - 40, 26}, Faded(UIPalette::kPanelLight, 0.8f), 13);
  part("Column", {0, -kSize / 4 + 6}, {26, kSize / 2 - 30}, Faded(UIPalette::kPanelLight, 0.8f),
       13);
  part("Hub", {0, 0}, {78, 78}, Faded(UIPalette::kPanelLight, 0.95f), 39);
  part("Mark", {0, kSize / 2 - 22}, {22, 34}, UIPalette::kAccent, 8);
  return go->AddComponent<UISteeringWheelController>();
}

}  // namespace

void RegisterDrivingControlOperations() {
  MobileButtons::RegisterOperations();
  SetAutoGearState::RegisterOperations();
  SendLightEvent::RegisterOps();
}

DrivingControlSet* BuildDrivingControls(const DrivingControlsOptions& options) {
  RegisterDrivingControlOperations();
  if (options.applyStoredControlType) ControlSettings::ApplyStored();

  Canvas* canvas = UIFactory::CreateCanvas("DrivingControls", options.sortingOrder);
  GameObject* root = canvas->gameObject();

  RectTransform* controls = UIFactory::CreateFill(root, "Controls");
  controls->sizeDelta = {-2 * kMargin, -2 * kMargin};
  GameObject* c = controls->gameObject();

  UISteeringWheelController* wheel = Wheel(c);
  HoldButton* left =
      Pedal(c, "Left", "\u25C0", kBottomLeft, {0, 0}, {140, 140}, UIPalette::kPanel, 48);
  HoldButton* right =
      Pedal(c, "Right", "\u25B6", kBottomLeft, {160, 0}, {140, 140}, UIPalette::kPanel, 48);
  HoldButton* gas = Pedal(c, "Gas", "", kBottomRight, {0, 0}, {110, 180}, UIPalette::kGreen);
  Tread(gas, 5);
  HoldButton* brake = Pedal(c, "Brake", "", kBottomRight, {-122, 0}, {110, 140}, UIPalette::kRed);
  Tread(brake, 3);
  HoldButton* handbrake =
      Pedal(c, "Handbrake", "P", kBottomRight, {-122, 156}, {110, 72}, UIPalette::kPanel, 36);

  // Drive and reverse, at the left edge above the wheel.
  RectTransform* gearRect =
      UIFactory::CreateRect(root, "Gear", {0, 0.5f}, {kMargin, 96}, {88, 180});
  gearRect->pivot = {0, 0.5f};
  auto* gear = gearRect->gameObject()->AddComponent<GearControl>();
  RectTransform* selector = UIFactory::CreateFill(gear->gameObject(), "Selector");
  selector->gameObject()->AddComponent<SetAutoGearState>()->gearControl = gear;
  Button* drive = UIFactory::CreateButton(selector->gameObject(), "D", "D", {0.5f, 1}, {0, -42},
                                          {88, 84}, Faded(UIPalette::kBlue, 0.7f), 36);
  Button* reverse = UIFactory::CreateButton(selector->gameObject(), "R", "R", {0.5f, 0}, {0, 42},
                                            {88, 84}, Faded(UIPalette::kPanel, 0.7f), 36);
  // SetAutoGearState's reverse is Set_D and its first gear Set_R.
  drive->onClick.AddOperation("SetAutoGearState.Set_R");
  reverse->onClick.AddOperation("SetAutoGearState.Set_D");

  RectTransform* dash =
      UIFactory::CreateRect(root, "Dashboard", kTopRight, {-kMargin, -kMargin}, {520, 76});
  Pin(dash, kTopRight);
  GameObject* d = dash->gameObject();
  Image *headlightImg = nullptr, *leftImg = nullptr, *hazardImg = nullptr, *rightImg = nullptr;
  constexpr float kStep = -88;
  Button* camera = DashKey(d, "Camera", "\u25C9", 0);
  Button* horn = DashKey(d, "Horn", "\u266A", kStep);
  Button* indRight = DashKey(d, "IndicatorRight", "\u25B6", 2 * kStep, &rightImg);
  Button* hazard = DashKey(d, "Hazard", "\u25B2", 3 * kStep, &hazardImg);
  Button* indLeft = DashKey(d, "IndicatorLeft", "\u25C0", 4 * kStep, &leftImg);
  Button* lights = DashKey(d, "Headlights", "\u2600", 5 * kStep, &headlightImg);

  DrivingControlSet* set = nullptr;
  if (options.online) {
    auto* multi = root->AddComponent<MobileMultiControl>();
    multi->gear = gear->gameObject();
    const std::pair<Button*, UIDashboardMulti::ButtonType> keys[] = {
        {camera, UIDashboardMulti::ButtonType::ChangeCamera},
        {horn, UIDashboardMulti::ButtonType::Horn},
        {indRight, UIDashboardMulti::ButtonType::RightIndicator},
        {hazard, UIDashboardMulti::ButtonType::HazardLights},
        {indLeft, UIDashboardMulti::ButtonType::LeftIndicator},
        {lights, UIDashboardMulti::ButtonType::Headlights}};
    // The light event is decided from the car before the dashboard action
    // changes it, so it listens first.
    const std::pair<Button*, int32_t> lightKeys[] = {{hazard, SendLightEvent::kHazard},
                                                     {indLeft, SendLightEvent::kLeft},
                                                     {indRight, SendLightEvent::kRight},
                                                     {lights, SendLightEvent::kHeadlights},
                                                     {horn, SendLightEvent::kHorn}};
    for (const auto& [button, index] : lightKeys)
      button->gameObject()->AddComponent<SendLightEvent>()->index = index;
    for (const auto& [button, type] : keys)
      button->gameObject()->AddComponent<UIDashboardMulti>()->_buttonType = type;
    auto* lamps = d->AddComponent<MobileMultiLight>();
    lamps->indicatorLeftImg = leftImg;
    lamps->indicatorRightImg = rightImg;
    lamps->indicatorAllImg = hazardImg;
    lamps->headlightImg = headlightImg;
    set = multi;
  } else {
    auto* mb = root->AddComponent<MobileButtons>();
    mb->NOSButton = Pedal(c, "NOS", "NOS", kBottomRight, {0, 196}, {110, 72}, UIPalette::kBlue, 28);
    mb->gearButton = gear->gameObject();
    mb->indicatorLeftImg = leftImg;
    mb->indicatorRightImg = rightImg;
    mb->indicatorAllImg = hazardImg;
    mb->headlightImg = headlightImg;
    camera->onClick.AddOperation("MobileButtons.ChangeCamera");
    horn->onClick.AddOperation("MobileButtons.Horn");
    indRight->onClick.AddOperation("MobileButtons.RightIndicator");
    hazard->onClick.AddOperation("MobileButtons.HazardLights");
    indLeft->onClick.AddOperation("MobileButtons.LeftIndicator");
    lights->onClick.AddOperation("MobileButtons.Headlights");
    set = mb;
  }
  set->gasButton = gas;
  set->brakeButton = brake;
  set->leftButton = left;
  set->rightButton = right;
  set->handbrakeButton = handbrake;
  set->steeringWheel = wheel;
  set->brakeRect = brake->GetComponent<RectTransform>();
  // A set woken before its buttons were wired lays them out now.
  set->CheckController();
  return set;
}

}  // namespace orv
