// The menu's panels: mode selection and the other big panels, the
// customisation panels and the pop-ups. Panels whose screens are still to come
// are titled panels with their registry objects and a way back.
#include <string>
#include <vector>

#include "content/customize_panels.h"
#include "content/gift_panel.h"
#include "content/level_list_panel.h"
#include "content/map_lock_panel.h"
#include "content/online_canvas.h"
#include "content/menu_scene.h"
#include "content/settings_panel.h"
#include "content/skill_panel.h"
#include "core/utils.h"
#include "garage/ui_manager.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv::menu_layout {

namespace {

constexpr float kBigHidden = 500;      // big panels wait above the screen
constexpr float kBottomHidden = -500;  // customisation panels wait below it

Button* Labelled(GameObject* parent, const std::string& name, const std::string& key,
                 const std::string& label, Vector2 anchor, Vector2 pos, Vector2 size,
                 Color color = UIPalette::kPanelLight, int fontSize = 28) {
  return LocalizedText::BindLabelOf(
      UIFactory::CreateButton(parent, name, "", anchor, pos, size, color, fontSize), key, label);
}

Text* Caption(GameObject* parent, const std::string& name, const std::string& key,
              const std::string& text, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize = 26,
              Color color = UIPalette::kTextDim) {
  return LocalizedText::Bind(UIFactory::CreateText(parent, name, "", anchor, pos, size, fontSize,
                                                   TextAnchor::MiddleCenter, color),
                             key, text);
}

RectTransform* BigPanel(GameObject* canvas, const std::string& name, const std::string& key,
                        const std::string& title, const std::string& backOp) {
  RectTransform* p =
      TitledPanel(canvas, name, key, title, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 560}, kBigHidden);
  if (!backOp.empty()) BackButton(p->gameObject(), backOp);
  return p;
}

// One mode card of the mode selection panel: name, level reached, start.
Text* ModeCard(GameObject* panel, const std::string& name, const std::string& key,
               const std::string& title, int buildIndex, float x, Color color) {
  Image* card = UIFactory::CreateImage(panel, name, {0.5f, 0.5f}, {x, 10}, {210, 300},
                                       UIPalette::kPanelLight, 22);
  GameObject* c = card->gameObject();
  LocalizedText::Bind(UIFactory::CreateText(c, "Title", "", {0.5f, 1}, {0, -40}, {200, 50}, 32),
                      key, title)
      ->fontStyle = FontStyle::Bold;
  Caption(c, "LevelLabel", "mode.level", "Level", {0.5f, 0.5f}, {0, 40}, {200, 36}, 24);
  Text* progress = UIFactory::CreateText(c, "Progress", "1", {0.5f, 0.5f}, {0, -10}, {200, 64}, 52,
                                         TextAnchor::MiddleCenter, UIPalette::kAccent);
  progress->fontStyle = FontStyle::Bold;
  Button* start = Labelled(c, "Start", "mode.start", "Start", {0.5f, 0}, {0, 56}, {170, 72}, color);
  start->onClick.AddOperation("Menu.SelectMode", buildIndex);
  return progress;
}

void BuildGameMode(GameObject* canvas, UIManager& ui) {
  RectTransform* p = BigPanel(canvas, "GameMode", "mode.title", "Select mode", "Menu.BackPlay");
  ui.gameMode = p;
  GameObject* g = p->gameObject();
  ui.processParking = ModeCard(g, "Parking", "mode.parking", "Parking", 1, -345, UIPalette::kBlue);
  ui.processSlalom = ModeCard(g, "Slalom", "mode.slalom", "Slalom", 2, -115, UIPalette::kGreen);
  ui.processDrift = ModeCard(g, "Drift", "mode.drift", "Drift", 3, 115, UIPalette::kRed);
  ui.processStunt = ModeCard(g, "Stunt", "mode.stunt", "Stunt", 7, 345, UIPalette::kAccentDark);
  Button* airport = Labelled(g, "Airport", "map.airport", "Airport", {0.5f, 0}, {-120, 50},
                             {220, 64}, UIPalette::kBlue, 26);
  airport->onClick.AddOperation("Menu.SelectMode", 4);
  BuildMapLock(airport, 0, Localize("map.airport", "Airport"));
  Button* city = Labelled(g, "City", "map.city", "City", {0.5f, 0}, {120, 50}, {220, 64},
                          UIPalette::kBlue, 26);
  city->onClick.AddOperation("Menu.SelectMode", 5);
  BuildMapLock(city, 1, Localize("map.city", "City"));
}

void BuildSkill(GameObject* canvas, UIManager& ui) {
  RectTransform* p =
      BigPanel(canvas, "SkillLevel", "skill.title", "Skill level", "Menu.BackSkillLevel");
  ui.skillLevel = p;
  BuildSkillPanel(p, ui);
}

}  // namespace

RectTransform* TitledPanel(GameObject* parent, const std::string& name, const std::string& titleKey,
                           const std::string& title, Vector2 anchor, Vector2 pivot, Vector2 size,
                           float hiddenY) {
  Image* img =
      UIFactory::CreateImage(parent, name, anchor, {0, hiddenY}, size, UIPalette::kPanel, 28);
  RectTransform* rt = img->rectTransform();
  rt->pivot = pivot;
  LocalizedText::Bind(UIFactory::CreateText(img->gameObject(), "Title", "", {0.5f, 1}, {0, -48},
                                            {size.x - 240, 60}, 40),
                      titleKey, title)
      ->fontStyle = FontStyle::Bold;
  img->gameObject()->SetActive(false);
  return rt;
}

Button* BackButton(GameObject* panel, const std::string& op) {
  Button* b = Labelled(panel, "Back", "menu.back", "Back", {0, 1}, {96, -48}, {150, 72});
  b->onClick.AddOperation(op);
  return b;
}

void BuildPanels(GameObject* canvas, UIManager& ui) {
  BuildGameMode(canvas, ui);
  BuildLevelList(canvas, ui);
  BuildSettingsPanel(canvas, ui);
  RectTransform* gift = BigPanel(canvas, "GiftPanel", "gift.title", "Gift", "Menu.BackGift");
  Caption(gift->gameObject(), "Hint", "gift.hint", "Follow us for a one-time gift", {0.5f, 0.5f},
          {0, 120}, {800, 60}, 30);
  BuildGiftPanel(gift);
  ui.gift = gift;
  BuildSkill(canvas, ui);
  RectTransform* google = BigPanel(canvas, "GooglePlay", "ranks.title", "Ranks", "Menu.BackGoogle");
  Caption(google->gameObject(), "Hint", "ranks.hint", "Leaderboards and achievements", {0.5f, 0.5f},
          {0, 0}, {800, 60}, 30);
  ui.googlePlay = google;
}

void BuildCustomization(GameObject* canvas, UIManager& ui) {
  // The customise panel: one button per kind panel along the bottom.
  RectTransform* cust = TitledPanel(canvas, "Customize", "custom.title", "Customize", {0.5f, 0},
                                    {0.5f, 0}, {1240, 230}, kBottomHidden);
  BackButton(cust->gameObject(), "Menu.BackCustomize");
  ui.customize = cust;

  struct Kind {
    const char* name;
    const char* key;
    const char* label;
    const char* backOp;
    Ref<RectTransform> UIManager::*field;
    CarParts kind;  // ENGINE_SOUND: a panel without a catalogue
  };
  constexpr CarParts kNone = CarParts::ENGINE_SOUND;
  const Kind kinds[] = {
      {"Spoiler", "custom.spoiler", "Spoiler", "Menu.BackSpoiler", &UIManager::spoiler,
       CarParts::SPOILER},
      {"CarColor", "custom.color", "Paint", "Menu.BackCarColor", &UIManager::carColor,
       CarParts::CAR_COLOR},
      {"Rim", "custom.rim", "Rims", "Menu.BackRim", &UIManager::rim, CarParts::RIM},
      {"Sticker", "custom.sticker", "Sticker", "Menu.BackSticker", &UIManager::sticker,
       CarParts::STICKER},
      {"Hood", "custom.hood", "Hood", "Menu.BackHood", &UIManager::hood, CarParts::HOOD},
      {"Exhaust", "custom.exhaust", "Exhaust", "Menu.BackExhaust", &UIManager::exhaust,
       CarParts::EXHAUST},
      {"Baggage", "custom.baggage", "Boot", "Menu.BackBaggage", &UIManager::baggage,
       CarParts::BAGGAGE},
      {"WindowColor", "custom.windowcolor", "Tint", "Menu.BackWindowColor", &UIManager::windowColor,
       CarParts::WINDOW_COLOR},
      {"Grill", "custom.grill", "Grill", "Menu.BackGrill", &UIManager::grill, CarParts::GRILL},
      {"Plate", "custom.plate", "Plate", "Menu.BackPlate", &UIManager::plate, kNone},
      {"WindowText", "custom.windowtext", "Window text", "Menu.BackWindowText",
       &UIManager::windowText, kNone},
      {"Suspension", "custom.suspension", "Suspension", "Menu.BackSuspension",
       &UIManager::suspension, kNone},
      {"Camber", "custom.camber", "Camber", "Menu.BackCamber", &UIManager::camber, kNone},
  };
  constexpr int kPerRow = 7;
  for (int i = 0; i < static_cast<int>(std::size(kinds)); ++i) {
    const Kind& k = kinds[i];
    RectTransform* panel = TitledPanel(canvas, std::string(k.name) + "Panel", k.key, k.label,
                                       {0.5f, 0}, {0.5f, 0}, {1240, 230}, kBottomHidden);
    BackButton(panel->gameObject(), k.backOp);
    ui.*(k.field) = panel;
    float x = -510 + 170 * static_cast<float>(i % kPerRow);
    float y = i < kPerRow ? 104 : 24;
    Button* open = Labelled(cust->gameObject(), k.name, k.key, k.label, {0.5f, 0}, {x, y},
                            {160, 64}, UIPalette::kPanelLight, 22);
    // Opening a kind panel swaps it in for the customise panel and aims the
    // garage camera at the part.
    open->onClick.AddOperation(std::string("Customize.Customize") + k.name);
    if (k.kind != kNone) customize_panels::BuildCatalogue(panel, k.kind);
  }

  auto slider = [](RectTransform* panel, const std::string& name, const std::string& key,
                   const std::string& label, float y) {
    GameObject* p = panel->gameObject();
    Caption(p, name + "Label", key, label, {0.5f, 0}, {-360, y}, {240, 48}, 26, UIPalette::kText);
    Image* track =
        UIFactory::CreateImage(p, name, {0.5f, 0}, {80, y}, {560, 20}, UIPalette::kPanelLight, 10);
    Image* fill = UIFactory::CreateImage(track->gameObject(), "Fill", {0, 0.5f}, {}, {0, 20},
                                         UIPalette::kAccent, 10);
    Image* handle = UIFactory::CreateImage(track->gameObject(), "Handle", {0, 0.5f}, {}, {52, 52},
                                           UIPalette::kText, 26);
    auto* s = track->gameObject()->AddComponent<Slider>();
    s->targetGraphic = track;
    s->fillRect = fill->rectTransform();
    s->handleRect = handle->rectTransform();
    return s;
  };
  ui.suspensionFSlider = slider(ui.suspension, "Front", "custom.front", "Front", 110);
  ui.suspensionBSlider = slider(ui.suspension, "Rear", "custom.rear", "Rear", 40);
  ui.camberSlider = slider(ui.camber, "Camber", "custom.camber", "Camber", 80);

  auto input = [](RectTransform* panel, const std::string& hintKey, const std::string& hint) {
    Image* box = UIFactory::CreateImage(panel->gameObject(), "Input", {0.5f, 0}, {0, 80}, {560, 72},
                                        UIPalette::kText, 14);
    Text* text = UIFactory::CreateText(box->gameObject(), "Text", "", {0.5f, 0.5f}, {}, {520, 60},
                                       34, TextAnchor::MiddleCenter, UIPalette::kPanel);
    Text* ph = LocalizedText::Bind(
        UIFactory::CreateText(box->gameObject(), "Placeholder", "", {0.5f, 0.5f}, {}, {520, 60}, 30,
                              TextAnchor::MiddleCenter, UIPalette::kTextDim),
        hintKey, hint);
    auto* f = box->gameObject()->AddComponent<InputField>();
    f->targetGraphic = box;
    f->textComponent = text;
    f->placeholder = ph;
    return f;
  };
  ui.plateInput = input(ui.plate, "custom.platehint", "34 ORV 34");
  ui.plateInput->characterLimit = 10;
  ui.windowInput = input(ui.windowText, "custom.windowhint", "Your text");
  ui.windowInput->characterLimit = 20;

  // The buy button shows over a kind panel while an unowned entry is picked.
  Button* buy = Labelled(canvas, "BuyPart", "custom.buy", "Buy", {1, 0}, {-120, 290}, {200, 80},
                         UIPalette::kGreen);
  ui.buyPartPrice =
      UIFactory::CreateText(buy->gameObject(), "Price", "0", {0.5f, 0}, {0, -20}, {200, 36}, 24,
                            TextAnchor::MiddleCenter, UIPalette::kText);
  // Beside it, with it: the same entry for this visit, for a rewarded ad.
  Labelled(buy->gameObject(), "Rent", "custom.rent", "Rent", {0, 0.5f}, {-90, 0}, {160, 80},
           UIPalette::kAccent)
      ->onClick.AddOperation("Customize.RentPart");
  buy->gameObject()->SetActive(false);
  ui.buyPart = buy->GetComponent<RectTransform>();

  // The decal editor lives on a screen of its own.
  RectTransform* decal = UIFactory::CreateFill(canvas, "DecalCanvas");
  Labelled(decal->gameObject(), "Back", "menu.back", "Back", {0, 1}, {96, -150}, {150, 72})
      ->onClick.AddOperation("Menu.BackDecal");
  decal->gameObject()->SetActive(false);
  ui.decalCanvas = decal->gameObject();
}

void BuildPopUps(GameObject* canvas, UIManager& ui) {
  RectTransform* multi = TitledPanel(canvas, "MultiMenu", "online.title", "Online", {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {1000, 560}, kBigHidden);
  ui.multiMenu = multi;
  online_canvas::BuildLobby(canvas, ui);

  auto popUp = [canvas](const std::string& name, const std::string& key, const std::string& title,
                        const std::string& bodyKey, const std::string& body) {
    RectTransform* p =
        TitledPanel(canvas, name, key, title, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 360}, 0);
    Caption(p->gameObject(), "Body", bodyKey, body, {0.5f, 0.5f}, {0, 10}, {560, 100}, 28);
    return p;
  };
  ui.buyPopUp = popUp("BuyPopUp", "popup.buy", "Buy this part?", "popup.buybody",
                      "It stays on your car for good.");
  ui.notEnoughPopUp = popUp("NotEnoughPopUp", "popup.notenough", "Not enough money",
                            "popup.notenoughbody", "Watch an ad to rent it for one drive.");
  ui.buyMapPopUp = popUp("BuyMapPopUp", "popup.buymap", "Buy this map?", "popup.buymapbody",
                         "Drive it freely and collect money.");
  BuildMapPopUp(ui);
  ui.multiLock = popUp("MultiLock", "popup.multilock", "Online is locked", "popup.multilockbody",
                       "Watch a short ad to play online.");
  customize_panels::BuildShop(ui);
  BuildSkillPop(canvas);
  if (GameObject* down = canvas->FindChild("Down"))
    if (GameObject* online = down->FindChild("Online")) online_canvas::BuildLock(online, ui);
}

}  // namespace orv::menu_layout
