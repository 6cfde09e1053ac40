#include "content/menu_scene.h"

#include <memory>
#include <tuple>

#include "ads/ads_manager.h"
#include "content/catalogue_templates.h"
#include "content/decal_content.h"
#include "content/engine_sound_screen.h"
#include "content/garage_scene.h"
#include "content/gift_panel.h"
#include "content/level_list_panel.h"
#include "content/map_lock_panel.h"
#include "content/online_canvas.h"
#include "content/placeholder_scenes.h"
#include "core/money_label.h"
#include "core/save_manager.h"
#include "garage/car_adjustments.h"
#include "garage/customize.h"
#include "garage/low_memory_trigger.h"
#include "garage/menu.h"
#include "garage/pop_up_not_enough.h"
#include "garage/ui_manager.h"
#include "modes/level_select.h"
#include "modes/skill_pop.h"
#include "platform/audio/audio_clip.h"
#include "platform/automation/automation.h"
#include "platform/core/application.h"
#include "platform/core/scene.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "settings/localized_text.h"
#include "settings/settings_menu.h"
#include "settings/sound_manager.h"

namespace orv {

namespace {

// The store page of the maker's other games; scene data, not a rule.
constexpr const char* kMoreGamesUrl = "https://orvane.example/games";

struct MenuClips {
  std::shared_ptr<const AudioClip> music, button, slide, openDoor, closeDoor;
};

// Decoded once per run: every menu visit builds a sound manager, and all but
// the first destroy themselves at once.
const MenuClips& Clips() {
  static const MenuClips clips = [] {
    auto load = [](const char* file) {
      return AudioClip::Load(Application::AssetPath(std::string("assets/sounds/") + file));
    };
    return MenuClips{load("music_loop.ogg"), load("button_click.wav"), load("result_slide.wav"),
                     load("door_open.wav"), load("door_close.wav")};
  }();
  return clips;
}

void BuildManagers() {
  SettingsMenu::ChooseFirstStartLanguage();
  AdsManager::CreateWithBridge();
  GameObject* save = GameObject::Create("SaveManager");
  save->AddComponent<SaveManager>();

  GameObject* sound = GameObject::Create("SoundManager");
  sound->AddComponent<AudioSource>();  // effects
  sound->AddComponent<AudioSource>();  // music
  auto* sm = sound->AddComponent<SoundManager>();
  const MenuClips& c = Clips();
  sm->clipMusic = c.music;
  sm->clipButton = c.button;
  sm->clipButtonSlide = c.slide;
  sm->clipOpenDoor = c.openDoor;
  sm->clipCloseDoor = c.closeDoor;
}

// A bar across the whole width, glued to the top or the bottom edge.
RectTransform* Bar(GameObject* parent, const std::string& name, bool top, float height,
                   Color color) {
  Image* img = UIFactory::CreateImage(parent, name, {0.5f, 0.5f}, {}, {}, color, 0);
  RectTransform* rt = img->rectTransform();
  float y = top ? 1.0f : 0.0f;
  rt->SetAnchors({0, y}, {1, y});
  rt->pivot = {0.5f, y};
  rt->sizeDelta = {0, height};
  rt->anchoredPosition = {0, 0};
  return rt;
}

Button* OpButton(GameObject* parent, const std::string& name, const std::string& key,
                 const std::string& label, Vector2 anchor, Vector2 pos, Vector2 size,
                 const std::string& op, Color color = UIPalette::kPanelLight, int fontSize = 28) {
  Button* b = LocalizedText::BindLabelOf(
      UIFactory::CreateButton(parent, name, "", anchor, pos, size, color, fontSize), key, label);
  if (!op.empty()) b->onClick.AddOperation(op);
  return b;
}

void BuildMainScreen(GameObject* canvas, UIManager& ui) {
  // Top bar: title, money, skill and settings.
  RectTransform* top = Bar(canvas, "Top", true, 96, UIPalette::kPanel);
  ui.topMain = top;
  GameObject* t = top->gameObject();
  UIFactory::CreateText(t, "Title", "ORVANE", {0, 0.5f}, {150, 0}, {260, 60}, 40,
                        TextAnchor::MiddleLeft)
      ->fontStyle = FontStyle::Bold;
  Image* wallet = UIFactory::CreateImage(t, "Wallet", {1, 0.5f}, {-470, 0}, {300, 64},
                                         UIPalette::kPanelLight, 32);
  UIFactory::CreateImage(wallet->gameObject(), "Coin", {0, 0.5f}, {36, 0}, {40, 40},
                         UIPalette::kAccent, 20);
  Text* money = UIFactory::CreateText(t, "Money", "0", {1, 0.5f}, {-450, 0}, {220, 56}, 34,
                                      TextAnchor::MiddleRight);
  money->fontStyle = FontStyle::Bold;
  money->gameObject()->AddComponent<MoneyLabel>();
  OpButton(t, "Skill", "menu.skill", "Skill", {1, 0.5f}, {-235, 0}, {140, 72}, "Menu.SkillLevel");
  OpButton(t, "Settings", "menu.settings", "Settings", {1, 0.5f}, {-85, 0}, {140, 72},
           "Menu.Settings", UIPalette::kPanelLight, 24);

  // Bottom bar: the way into everything else.
  RectTransform* down = Bar(canvas, "Down", false, 124, UIPalette::kPanel);
  ui.downMenu = down;
  GameObject* d = down->gameObject();
  OpButton(d, "Customize", "menu.customize", "Customize", {0.5f, 0.5f}, {-420, 0}, {220, 84},
           "Menu.CustomizeMenu");
  OpButton(d, "Online", "menu.online", "Online", {0.5f, 0.5f}, {-180, 0}, {200, 84},
           "Menu.OpenMulti", UIPalette::kBlue);
  OpButton(d, "Play", "menu.play", "PLAY", {0.5f, 0.5f}, {80, 0}, {260, 96}, "Menu.Play",
           UIPalette::kAccent, 40);
  OpButton(d, "Leaderboard", "menu.leaderboard", "Ranks", {0.5f, 0.5f}, {330, 0}, {180, 84},
           "Menu.GooglePlay");
  OpButton(d, "MoreGames", "menu.moregames", "More games", {0.5f, 0.5f}, {530, 0}, {180, 84},
           "Menu.OtherGames", UIPalette::kPanelLight, 24);

  // Side buttons; the transitions slide them off the screen edges.
  Button* gift = OpButton(canvas, "Gift", "menu.gift", "Gift", {1, 0.5f}, {-15, 40}, {120, 120},
                          "Menu.Gift", UIPalette::kGreen);
  gift->GetComponent<RectTransform>()->pivot = {1, 0.5f};
  ui.mainGift = gift->GetComponent<RectTransform>();
  Button* es = OpButton(canvas, "EngineSound", "menu.enginesound", "Engine", {0, 0.5f}, {15, 40},
                        {120, 120}, "Menu.OpenEngineSound", UIPalette::kRed, 26);
  es->GetComponent<RectTransform>()->pivot = {0, 0.5f};
  ui.mainEngineSound = es->GetComponent<RectTransform>();

  // Door and boot buttons come in with the customise panel.
  for (auto [name, key, label, y] : {std::tuple{"OpenDoor", "menu.doors", "Doors", 90.0f},
                                     std::tuple{"OpenBaggage", "menu.boot", "Boot", -10.0f}}) {
    Button* b = OpButton(canvas, name, key, label, {0, 0.5f}, {-100, y}, {100, 80}, "");
    RectTransform* rt = b->GetComponent<RectTransform>();
    rt->pivot = {0, 0.5f};
    b->gameObject()->SetActive(false);
    (std::string(name) == "OpenDoor" ? ui.openDoor : ui.openBaggage) = rt;
  }

  // Engine-sound screen bars, parked off-screen.
  RectTransform* topES = Bar(canvas, "TopES", true, 96, UIPalette::kPanel);
  topES->anchoredPosition = {0, 300};
  LocalizedText::Bind(
      UIFactory::CreateText(topES->gameObject(), "Title", "", {0.5f, 0.5f}, {0, 0}, {500, 60}, 36),
      "es.title", "Engine sounds");
  OpButton(topES->gameObject(), "Back", "menu.back", "Back", {0, 0.5f}, {90, 0}, {140, 72},
           "Menu.BackEngineSound");
  topES->gameObject()->SetActive(false);
  ui.topES = topES;
  RectTransform* downES = Bar(canvas, "DownES", false, 124, UIPalette::kPanel);
  downES->anchoredPosition = {0, -300};
  LocalizedText::Bind(
      UIFactory::CreateText(downES->gameObject(), "Hint", "", {0.5f, 0.5f}, {0, 0}, {800, 60}, 28,
                            TextAnchor::MiddleCenter, UIPalette::kTextDim),
      "es.hint", "Pick a sound and rev the engine");
  downES->gameObject()->SetActive(false);
  ui.downES = downES;
}

RectTransform* FullScreen(GameObject* parent, const std::string& name, Color color) {
  Image* img = UIFactory::CreateImage(parent, name, {0.5f, 0.5f}, {}, {}, color);
  img->rectTransform()->Stretch();
  img->gameObject()->SetActive(false);
  return img->rectTransform();
}

void BuildLoading(GameObject* canvas, UIManager& ui) {
  RectTransform* loading = FullScreen(canvas, "Loading", Color{0.05f, 0.07f, 0.11f, 1});
  GameObject* l = loading->gameObject();
  LocalizedText::Bind(UIFactory::CreateText(l, "Title", "", {0.5f, 0.5f}, {0, 60}, {600, 70}, 44),
                      "loading", "Loading");
  UIFactory::CreateImage(l, "Bar", {0.5f, 0.5f}, {0, -30}, {640, 28}, UIPalette::kPanelLight, 14);
  Image* fill =
      UIFactory::CreateImage(l, "Fill", {0.5f, 0.5f}, {0, -30}, {640, 28}, UIPalette::kAccent, 14);
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  fill->fillAmount = 0;
  ui.loading = l;
  ui.loadingImg = fill;
}

void BuildMenu(SceneBuild& build) {
  // Shared between the steps of one build.
  auto state = std::make_shared<std::pair<UIManager*, GameObject*>>(nullptr, nullptr);
  build.Step([] { BuildManagers(); });
  build.Step([state] {
    GameObject* reg = GameObject::Create("UIManager");
    state->first = reg->AddComponent<UIManager>();
    state->second = UIFactory::CreateCanvas("Canvas")->gameObject();
    BuildMainScreen(state->second, *state->first);
  });
  build.Step([state] { menu_layout::BuildCustomization(state->second, *state->first); });
  build.Step([state] {
    UIManager& ui = *state->first;
    GameObject* canvas = state->second;
    ui.blueBackground = FullScreen(canvas, "BlueBackground", Color{0.10f, 0.30f, 0.58f, 0});
    menu_layout::BuildPanels(canvas, ui);
  });
  build.Step([state] {
    UIManager& ui = *state->first;
    GameObject* canvas = state->second;
    ui.blackBackground = FullScreen(canvas, "BlackBackground", Color{0, 0, 0, 0});
    menu_layout::BuildPopUps(canvas, ui);
    BuildLoading(canvas, ui);
  });
  build.Step([state] {
    GameObject* esc = GameObject::Create("EngineSoundController");
    esc->SetActive(false);
    GameObject* go = GameObject::Create("Menu");
    auto* menu = go->AddComponent<Menu>();
    menu->buyFirstCar = Template::Find("BuyFirstCar");
    menu->moreGames = kMoreGamesUrl;
    menu->engineSoundController = esc;
    menu_layout::BuildEngineSoundScreen(esc, *state->first);
    go->AddComponent<LowMemoryTrigger>();
    GameObject::Create("Customize")->AddComponent<Customize>();
    auto* levels = GameObject::Create("LevelSelect")->AddComponent<LevelSelect>();
    levels->loading = state->first->loading;
    levels->loadingImg = state->first->loadingImg;
  });
  build.Step([state] { BuildGarageScene(state->first); });
  build.Step([state] { BuildDecalsController(state->second); });
}

}  // namespace

void RegisterMenuScene() {
  Menu::RegisterOps();
  LevelListPanel::RegisterOps();
  LevelSelect::RegisterOps();
  Customize::RegisterOps();
  CarAdjustments::RegisterOps();
  RegisterCatalogueTemplates();
  RegisterDecalContent();
  online_canvas::Register();
  PopUpNotEnough::RegisterOps();
  menu_layout::RegisterGiftOps();
  menu_layout::RegisterEngineSoundOps();
  menu_layout::RegisterMapLockOps();
  SkillPop::RegisterOps();
  RegisterFirstCarScreen();
  RegisterPlaceholderScenes();
  Automation::SetDumpSection("save", [] { return SaveManager::DumpState(); });
  SceneManager::Register(0, "Menu", BuildMenu);
}

}  // namespace orv
