// The settings panels of the menu, the driving scenes and the online scene:
// the first-start language, the control-type mapping, the music and effects
// switches and the quality choice, pressed the way a player presses them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/settings_panel.h"
#include "game/garage/menu_fixture.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/scene_render/render_system.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/audio_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_factory.h"
#include "settings/localization.h"
#include "settings/multi_settings.h"
#include "settings/settings_game.h"
#include "settings/settings_menu.h"
#include "settings/sound_manager.h"
#include "vehicle/car_settings.h"

namespace orv::gametest {
namespace {

constexpr const char* kPanel = "Canvas/Settings";

bool IsGreen(const Ref<Image>& img) { return img->color == SettingsGame::green; }
bool IsGrey(const Ref<Image>& img) { return img->color == SettingsGame::grey; }

std::string TextAt(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  if (!go) return "<no " + path + ">";
  auto* t = go->GetComponent<Text>();
  return t ? t->text : "<no text at " + path + ">";
}

// A fresh engine with a loopback mixer, the localisation service and the car
// package's settings at their defaults.
class SettingsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    AudioSystem::Shutdown();
    AudioEngineOptions o;
    o.backend = AudioBackend::Loopback;
    AudioSystem::Install(o);
    Localization::ResetForTests();
    CarSettings::instance() = CarSettings{};
    QualitySettings::SetLevel(2);
    // The first-car screen would cover the menu.
    PlayerPrefs::SetInt("firstCar", 1);
  }
  void TearDown() override {
    MenuTest::TearDown();
    AudioSystem::Shutdown();
    Localization::ResetForTests();
    Application::hooks().systemLanguage = nullptr;
    CarSettings::instance() = CarSettings{};
    QualitySettings::SetLevel(2);
  }

  void SystemLanguage(const std::string& name) {
    Application::hooks().systemLanguage = [name] { return name; };
  }

  // Presses and releases the pointer over the object at `path`.
  void Click(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    ASSERT_NE(go, nullptr) << "no active object at " << path;
    auto* rt = go->GetComponent<RectTransform>();
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    ASSERT_TRUE(rt && canvas) << path << " is not on a canvas";
    Vector2 px = canvas->CanvasToScreen(rt->canvasCenter());
    Input::PointerDown(0, px);
    Frames(1);
    Input::PointerUp(0);
    Frames(1);
  }

  void OpenMenuSettings() {
    Click("Canvas/Top/Settings");
    Seconds(0.8);  // fade in, then the panel slides down
    ASSERT_TRUE(ui().settings->gameObject()->activeInHierarchy());
  }

  SoundManager& sound() { return *SoundManager::instance.get(); }
  // The menu's settings panel, which holds its switches and images.
  SettingsMenu& menuSettings() { return *FindObjectOfType<SettingsMenu>(); }
  std::string language() { return Localization::Instance()->language(); }
};

// ---- first-start language ---------------------------------------------------------

TEST_F(SettingsTest, FirstStartOnATurkishSystemStoresTurkishAndShowsTurkishTexts) {
  SystemLanguage("Turkish");
  EnterMenu();
  EXPECT_EQ(PlayerPrefs::GetInt("language", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("defaultLanguage", -1), 1);
  EXPECT_EQ(language(), Localization::kTurkish);

  OpenMenuSettings();
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Title"), "Ayarlar");
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Audio/MusicLabel"), "Müzik");
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Driving/Steering/Label"), "Direksiyon");
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Audio/LanguageName"), "Türkçe");
  EXPECT_TRUE(menuSettings().flagTR->gameObject()->activeSelf());
  EXPECT_FALSE(menuSettings().flagEN->gameObject()->activeSelf());

  // Switching to English relabels the open panel and survives later starts.
  Click(std::string(kPanel) + "/Audio/Language");
  EXPECT_EQ(PlayerPrefs::GetInt("language", -1), 0);
  EXPECT_EQ(language(), Localization::kEnglish);
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Audio/MusicLabel"), "Music");
  EXPECT_TRUE(menuSettings().flagEN->gameObject()->activeSelf());
  EXPECT_FALSE(menuSettings().flagTR->gameObject()->activeSelf());

  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_EQ(PlayerPrefs::GetInt("language", -1), 0);
  EXPECT_EQ(language(), Localization::kEnglish);
}

TEST_F(SettingsTest, FirstStartOnAnyOtherSystemStoresEnglishAndLaterStartsKeepTheChoice) {
  for (const char* system : {"English", "German", ""}) {
    SCOPED_TRACE(system);
    Engine::Reset();
    Localization::ResetForTests();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("firstCar", 1);
    SystemLanguage(system);
    EnterMenu();
    EXPECT_EQ(PlayerPrefs::GetInt("language", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("defaultLanguage", -1), 1);
    EXPECT_EQ(language(), Localization::kEnglish);
  }
  // Once chosen, a Turkish device no longer decides.
  PlayerPrefs::SetInt("language", 0);
  SystemLanguage("Turkish");
  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_EQ(PlayerPrefs::GetInt("language", -1), 0);
  EXPECT_EQ(language(), Localization::kEnglish);
}

// ---- control type -----------------------------------------------------------------

TEST_F(SettingsTest, AStoredControlOfFiveColoursTheSteeringWheelAndSelectsIt) {
  PlayerPrefs::SetInt("control", 5);
  EnterMenu();
  SettingsMenu* panel = FindObjectOfType<SettingsMenu>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->controlIndex, 5);
  EXPECT_TRUE(IsGreen(menuSettings().steeringImg));
  EXPECT_TRUE(IsGrey(menuSettings().arrowImg));
  EXPECT_TRUE(IsGrey(menuSettings().sliderImg));
  EXPECT_EQ(CarSettings::instance().mobileControllerType, MobileControllerType::SteeringWheel);
}

TEST_F(SettingsTest, EachControlButtonStoresItsChoiceAndSetsTheCarsControlType) {
  struct Case {
    const char* button;
    int stored;
    MobileControllerType type;
    Ref<Image> SettingsGame::*green;
  };
  const Case cases[] = {
      {"Arrow", 1, MobileControllerType::TouchScreen, &SettingsGame::arrowImg},
      {"Slider", 2, MobileControllerType::Tilt, &SettingsGame::sliderImg},
      {"Steering", 0, MobileControllerType::SteeringWheel, &SettingsGame::steeringImg},
  };
  EnterMenu();
  // The default stored choice is the arrows.
  EXPECT_TRUE(IsGreen(menuSettings().arrowImg));
  EXPECT_EQ(CarSettings::instance().mobileControllerType, MobileControllerType::TouchScreen);
  OpenMenuSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    int before = sound().sfxSource->activeOneShots();
    Click(std::string(kPanel) + "/Driving/" + c.button);
    EXPECT_EQ(PlayerPrefs::GetInt("control", -1), c.stored);
    EXPECT_EQ(CarSettings::instance().mobileControllerType, c.type);
    for (auto img : {&SettingsGame::arrowImg, &SettingsGame::sliderImg, &SettingsGame::steeringImg})
      EXPECT_EQ(IsGreen(menuSettings().*img), img == c.green);
    EXPECT_GT(sound().sfxSource->activeOneShots(), before) << "menu presses sound";
  }
}

// ---- music and effects ------------------------------------------------------------

TEST_F(SettingsTest, TheMenuAppliesStoredMusicAndEffectsAndTheSwitchesFlipThem) {
  struct Case {
    int music, sfx;
  };
  for (Case c : {Case{1, 1}, Case{0, 0}, Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << " sfx " << c.sfx);
    Engine::Reset();
    Localization::ResetForTests();
    PlayerPrefs::SetInt("music", c.music);
    PlayerPrefs::SetInt("sfx", c.sfx);
    EnterMenu();
    EXPECT_EQ(sound().musicSource->isPlaying(), c.music == 1);
    EXPECT_EQ(sound().sfxSource->mute(), c.sfx == 0);
    EXPECT_EQ(menuSettings().tMusic->isOn(), c.music == 1);
    EXPECT_EQ(menuSettings().tEffect->isOn(), c.sfx == 1);

    OpenMenuSettings();
    Click(std::string(kPanel) + "/Audio/Music");
    EXPECT_EQ(PlayerPrefs::GetInt("music", -1), 1 - c.music);
    EXPECT_EQ(sound().musicSource->isPlaying(), c.music == 0);
    EXPECT_EQ(menuSettings().tMusic->isOn(), c.music == 0);
    Click(std::string(kPanel) + "/Audio/Sound");
    EXPECT_EQ(PlayerPrefs::GetInt("sfx", -1), 1 - c.sfx);
    EXPECT_EQ(sound().sfxSource->mute(), c.sfx == 1);
    EXPECT_EQ(menuSettings().tEffect->isOn(), c.sfx == 0);
  }
}

TEST_F(SettingsTest, TheSwitchesDecideFromTheStoredValueNotFromTheirMarker) {
  EnterMenu();
  OpenMenuSettings();
  ASSERT_TRUE(menuSettings().tMusic->isOn());
  ASSERT_TRUE(sound().musicSource->isPlaying());
  // Something else (the radio) turned the music off meanwhile.
  sound().StopMusic();
  PlayerPrefs::SetInt("music", 0);
  Click(std::string(kPanel) + "/Audio/Music");
  EXPECT_EQ(PlayerPrefs::GetInt("music", -1), 1);
  EXPECT_TRUE(sound().musicSource->isPlaying());
  EXPECT_TRUE(menuSettings().tMusic->isOn());

  PlayerPrefs::SetInt("sfx", 0);
  Click(std::string(kPanel) + "/Audio/Sound");
  EXPECT_EQ(PlayerPrefs::GetInt("sfx", -1), 1);
  EXPECT_FALSE(sound().sfxSource->mute());
  EXPECT_TRUE(menuSettings().tEffect->isOn());
}

// ---- the driving and online scenes' panels ----------------------------------------

// A driving or online scene: the sound manager carried over from the menu and
// a hidden settings panel on a canvas.
class ScenePanelTest : public SettingsTest {
 protected:
  template <class T>
  T* Scene(T* (*build)(GameObject*)) {
    EnterMenu();  // the persistent sound manager comes from the menu
    SceneManager::CreateEmptyScene("Drive");
    Frames(1);
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    Image* p = UIFactory::CreateImage(canvas->gameObject(), "Settings", {0.5f, 0.5f}, {},
                                      {1000, 560}, UIPalette::kPanel, 28);
    T* panel = build(p->gameObject());
    Frames(1);
    return panel;
  }
  void Hide(SettingsGame* s) {
    s->gameObject()->SetActive(false);
    Frames(1);
  }
  void Show(SettingsGame* s) {
    s->gameObject()->SetActive(true);
    Frames(1);
  }
};

TEST_F(ScenePanelTest, MusicTurnedOffWhileDrivingStaysOffBackInTheMenu) {
  SettingsGame* game = Scene(&SettingsPanel::BuildForGame);
  ASSERT_TRUE(sound().musicSource->isPlaying());
  int oneShots = sound().sfxSource->activeOneShots();
  Click(std::string(kPanel) + "/Audio/Music");
  EXPECT_EQ(PlayerPrefs::GetInt("music", -1), 0);
  EXPECT_FALSE(sound().musicSource->isPlaying());
  EXPECT_FALSE(game->tMusic->isOn());
  EXPECT_EQ(sound().sfxSource->activeOneShots(), oneShots) << "driving panels press silently";

  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_FALSE(sound().musicSource->isPlaying());
  EXPECT_FALSE(menuSettings().tMusic->isOn());
}

TEST_F(ScenePanelTest, TheDrivingPanelAppliesTheStoredSettingsEveryTimeItOpens) {
  SettingsGame* game = Scene(&SettingsPanel::BuildForGame);
  Hide(game);
  PlayerPrefs::SetInt("control", 2);
  PlayerPrefs::SetInt("quality", 1);
  PlayerPrefs::SetInt("sfx", 0);
  PlayerPrefs::SetInt("language", 1);
  Show(game);
  EXPECT_EQ(game->controlIndex, 2);
  EXPECT_TRUE(IsGreen(game->sliderImg));
  EXPECT_EQ(CarSettings::instance().mobileControllerType, MobileControllerType::Tilt);
  EXPECT_TRUE(IsGreen(game->midImg));
  EXPECT_TRUE(IsGrey(game->highImg));
  EXPECT_EQ(QualitySettings::level(), 1);
  EXPECT_TRUE(sound().sfxSource->mute());
  EXPECT_FALSE(game->tEffect->isOn());
  EXPECT_EQ(language(), Localization::kTurkish);
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Driving/QualityLabel"), "Kalite");
}

TEST_F(ScenePanelTest, TheOnlinePanelChangesTheControlTypeOnlyWhenAButtonIsPressed) {
  PlayerPrefs::SetInt("control", 2);
  MultiSettings* multi = Scene(&SettingsPanel::BuildForMulti);
  // The menu set the type from the stored 2; the game then switched it.
  ASSERT_EQ(CarSettings::instance().mobileControllerType, MobileControllerType::Tilt);
  CarSettings::instance().mobileControllerType = MobileControllerType::TouchScreen;
  Hide(multi);
  Show(multi);
  EXPECT_TRUE(IsGreen(multi->sliderImg)) << "the images still show the stored choice";
  EXPECT_EQ(CarSettings::instance().mobileControllerType, MobileControllerType::TouchScreen);

  Click(std::string(kPanel) + "/Driving/Steering");
  EXPECT_EQ(PlayerPrefs::GetInt("control", -1), 0);
  EXPECT_EQ(CarSettings::instance().mobileControllerType, MobileControllerType::SteeringWheel);
  EXPECT_TRUE(IsGreen(multi->steeringImg));
}

// ---- quality ----------------------------------------------------------------------

TEST_F(SettingsTest, TheStoredQualityIsShownAndAppliedToTheRenderer) {
  struct Case {
    int stored;
    Ref<Image> SettingsGame::*green;
    int level;
  };
  const Case cases[] = {{0, &SettingsGame::highImg, 2},
                        {1, &SettingsGame::midImg, 1},
                        {2, &SettingsGame::lowImg, 0},
                        {9, &SettingsGame::highImg, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Engine::Reset();
    Localization::ResetForTests();
    QualitySettings::SetLevel(1);
    PlayerPrefs::SetInt("quality", c.stored);
    EnterMenu();
    EXPECT_EQ(FindObjectOfType<SettingsMenu>()->qualityIndex, c.stored);
    for (auto img : {&SettingsGame::highImg, &SettingsGame::midImg, &SettingsGame::lowImg})
      EXPECT_EQ(IsGreen(menuSettings().*img), img == c.green);
    EXPECT_EQ(QualitySettings::level(), c.level);
  }
}

TEST_F(SettingsTest, TheQualityButtonsStoreTheirLevelAndSetTheRenderersLevel) {
  struct Case {
    const char* button;
    int stored;
    int level;
    float drawDistance;
    float renderScale;
  };
  const Case cases[] = {
      {"Low", 2, 0, 250.0f, 0.6f}, {"Medium", 1, 1, 600.0f, 0.8f}, {"High", 0, 2, 1500.0f, 1.0f}};
  EnterMenu();
  OpenMenuSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(std::string(kPanel) + "/Driving/" + c.button);
    EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), c.stored);
    EXPECT_EQ(QualitySettings::level(), c.level);
    EXPECT_FLOAT_EQ(QualitySettings::drawDistance(), c.drawDistance);
    EXPECT_FLOAT_EQ(QualitySettings::renderScale(), c.renderScale);
  }
}

}  // namespace
}  // namespace orv::gametest
