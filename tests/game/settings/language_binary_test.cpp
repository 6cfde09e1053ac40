// The real game binary, headless: a language change relabels what is on
// screen at once, in the menu and in a driving scene's pause and settings
// panels, and a hidden panel shows the new language when it comes back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/game_fixture.h"

namespace orv::gametest {
namespace {

// The text of the active object whose path ends with `tail`.
std::string TextEndingWith(const nlohmann::json& dump, const std::string& tail) {
  for (const auto& o : dump["objects"]) {
    const std::string path = o.value("path", "");
    if (path.size() >= tail.size() &&
        path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
      return o.value("text", "<no text>");
  }
  return "<missing>";
}

TEST(LanguageBinaryTest, SwitchingTheLanguageRelabelsTheMenuAndThePausePanelAtOnce) {
  TempDir data, out;
  // A returning English player: the first car taken, no first-start guess.
  data.Write("prefs.json",
             R"({"firstCar": {"i": 1}, "defaultLanguage": {"i": 1}, "language": {"i": 0}})");
  const std::string steps = R"([
    {"at": 0.5, "dump": ")" +
                            (out / "menu_en.json") + R"("},
    {"at": 0.6, "call": "SettingsMenu.SelectLanguage"},
    {"at": 0.6, "dump": ")" +
                            (out / "menu_tr.json") + R"("},
    {"at": 0.8, "call": "Menu.SelectMode", "arg": 1},
    {"at": 0.8, "wait": "GameManager", "timeout": 30},
    {"at": 3.0, "call": "Mode.Pause"},
    {"at": 3.3, "dump": ")" +
                            (out / "pause_tr.json") + R"("},
    {"at": 3.4, "call": "Mode.Settings"},
    {"at": 3.6, "call": "SettingsGame.SelectLanguage"},
    {"at": 3.6, "dump": ")" +
                            (out / "settings_en.json") + R"("},
    {"at": 3.8, "call": "Mode.SettingsBack"},
    {"at": 3.9, "dump": ")" +
                            (out / "pause_en.json") + R"("}])";
  out.Write("script.json", steps);
  const std::string cmd = std::string("'") + ORV_BINARY + "' --headless --seed 1 --data-dir '" +
                          data.path() + "' --script '" + (out / "script.json") + "' > '" +
                          (out / "log.txt") + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << out.Read("log.txt");

  struct Case {
    const char* dump;
    const char* path;
    const char* text;
  } cases[] = {
      {"menu_en.json", "Canvas/Down/Play/Text", "PLAY"},
      {"menu_tr.json", "Canvas/Down/Play/Text", "OYNA"},
      {"menu_tr.json", "Canvas/Down/Customize/Text", "Özelleştir"},
      {"menu_tr.json", "Canvas/Top/Settings/Text", "Ayarlar"},
      {"pause_tr.json", "Pause/Header/Title", "Duraklatıldı"},
      {"pause_tr.json", "Pause/Continue/Text", "Devam"},
      {"pause_tr.json", "Pause/MainMenu/Text", "Ana menü"},
      // The driving scene's own settings panel switches back: its labels at
      // once, the pause panel hidden behind it as soon as it shows again.
      {"settings_en.json", "Settings/Header/Title", "Settings"},
      {"settings_en.json", "Settings/Back/Text", "Back"},
      {"pause_en.json", "Pause/Header/Title", "Paused"},
      {"pause_en.json", "Pause/Restart/Text", "Restart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dump) + " " + c.path);
    const nlohmann::json dump = nlohmann::json::parse(out.Read(c.dump), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(TextEndingWith(dump, c.path), c.text);
  }
}

}  // namespace
}  // namespace orv::gametest
