#include "settings/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <set>
#include <string>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "support/temp_folder.h"

namespace orv {
namespace {

using Table = std::map<std::string, std::string>;

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateEmptyScene("Test");
    Localization::ResetForTests();
    PlayerPrefs::Open(folder_ / "prefs.json");
    PlayerPrefs::DeleteAll();
    Application::SetAssetsPath(ORV_SOURCE_DIR);
  }
  void TearDown() override {
    Engine::Reset();
    Localization::ResetForTests();
    Application::SetAssetsPath(ORV_SOURCE_DIR);
  }
  static Table Load(const char* language) {
    return Localization::LoadTable(Localization::TablePath(language));
  }
  test::TempFolder folder_;
};

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> out;
  static const std::regex re(R"(\{\d+\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    out.insert(it->str());
  return out;
}

TEST_F(LocalizationTest, BothTablesHoldTheSameKeysWithMatchingPlaceholders) {
  Table en = Load(Localization::kEnglish), tr = Load(Localization::kTurkish);
  ASSERT_FALSE(en.empty());
  for (const auto& [key, text] : en) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(tr.count(key)) << "missing in Turkish";
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(tr[key].empty());
    EXPECT_EQ(Placeholders(text), Placeholders(tr[key]));
  }
  for (const auto& [key, text] : tr) EXPECT_TRUE(en.count(key)) << key << " missing in English";
}

TEST_F(LocalizationTest, EveryKeyTheGameLooksUpHasATextInBothLanguages) {
  const char* keys[] = {
      "ok", "checkinternet", "enterpass", "wrongpass", "serverlocation", "connectedplayer",
      // Skill levels.
      "beginner", "amateur", "disciple", "rookie", "driftking", "f1racer", "pilot", "master",
      // Value names of the fuel type and colour enumerations.
      "gas", "gasAndLpg", "white", "red", "yellow", "green", "beige", "blue", "black", "smoked",
      "burgundy", "pink", "orange", "turquoise", "purple",
      // A few screen labels of each area.
      "menu.play", "mode.parking", "map.city", "result.double", "custom.windowcolor",
      "settings.steering", "online.createroom", "market.sold", "radio.play"};
  Table en = Load(Localization::kEnglish), tr = Load(Localization::kTurkish);
  for (const char* key : keys) {
    EXPECT_TRUE(en.count(key)) << key;
    EXPECT_TRUE(tr.count(key)) << key;
  }
  EXPECT_EQ(Placeholders(en["serverlocation"]), std::set<std::string>{"{0}"});
  EXPECT_EQ(Placeholders(en["connectedplayer"]), std::set<std::string>{"{0}"});
}

// Every "area.name" string the game code writes, for an area the tables use,
// is a key it looks up: each must have a text in both languages. A literal
// that a number is added to ("es.pack" + i) is the stem of numbered keys.
TEST_F(LocalizationTest, EveryKeyInTheGameCodeHasATextInBothLanguages) {
  Table en = Load(Localization::kEnglish), tr = Load(Localization::kTurkish);
  std::set<std::string> areas;
  for (const auto& [key, text] : en)
    if (auto dot = key.find('.'); dot != std::string::npos) areas.insert(key.substr(0, dot));
  ASSERT_FALSE(areas.empty());
  auto hasKeyStartingWith = [](const Table& t, const std::string& stem) {
    auto it = t.lower_bound(stem);
    return it != t.end() && it->first.compare(0, stem.size(), stem) == 0;
  };
  static const std::regex literal(R"re("([a-z]+)\.([a-z0-9_]+)"(\s*\+)?)re");
  const std::filesystem::path src = std::filesystem::path(ORV_SOURCE_DIR) / "src";
  std::set<std::string> seen;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    // The engine layer holds no game text.
    if (std::filesystem::relative(p, src).begin()->string() == "platform") continue;
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
         it != std::sregex_iterator(); ++it) {
      if (!areas.count((*it)[1].str())) continue;
      const std::string key = (*it)[1].str() + "." + (*it)[2].str();
      const bool stem = (*it)[3].matched;
      seen.insert(key);
      SCOPED_TRACE(key + " in " + p.filename().string());
      EXPECT_TRUE(stem ? hasKeyStartingWith(en, key) : en.count(key) > 0) << "missing in English";
      EXPECT_TRUE(stem ? hasKeyStartingWith(tr, key) : tr.count(key) > 0) << "missing in Turkish";
    }
  }
  // The scan reaches the screens' keys.
  for (const char* key : {"menu.play", "popup.buybody", "custom.set", "mode.pausebutton"})
    EXPECT_TRUE(seen.count(key)) << key;
}

TEST_F(LocalizationTest, TurkishTextsKeepTheirLetters) {
  std::string all;
  for (const auto& [key, text] : Load(Localization::kTurkish)) all += text;
  for (const char* letter : {"ğ", "ü", "ş", "ı", "ö", "ç", "İ", "Ç", "Ş", "Ö", "Ü"})
    EXPECT_NE(all.find(letter), std::string::npos) << letter;

  Localization* l = Localization::Instance();
  l->SetLanguage("Turkish");
  EXPECT_EQ(l->Get("checkinternet"), "İnternet bağlantınızı kontrol edin");
  EXPECT_EQ(l->Get("smoked"), "Füme");
  l->SetLanguage("English");
  EXPECT_EQ(l->Get("checkinternet"), "Check your internet connection");
}

TEST_F(LocalizationTest, MissingTextsFallBackToEnglishThenToTheKeyLoggedOnce) {
  std::filesystem::create_directories(folder_ / "assets/i18n");
  test::TempFolder::WriteFile(folder_ / "assets/i18n/en.json",
                              R"({"hello": "Hello", "bye": "Bye"})");
  test::TempFolder::WriteFile(folder_ / "assets/i18n/tr.json", R"({"hello": "Merhaba", "n": 5})");
  Application::SetAssetsPath(folder_.path());
  LogCapture log;
  Localization* l = Localization::Instance();
  l->SetLanguage("Turkish");
  EXPECT_EQ(l->Get("hello"), "Merhaba");
  EXPECT_EQ(l->Get("bye"), "Bye");
  EXPECT_TRUE(log.Contains("no Turkish text for \"bye\", showing the English one"));
  EXPECT_TRUE(log.Contains("\"n\" is not a text"));

  EXPECT_EQ(l->Get("nowhere"), "nowhere");
  EXPECT_EQ(l->Get("nowhere"), "nowhere");
  int lines = 0;
  for (const auto& line : log.lines()) lines += line.find("\"nowhere\"") != std::string::npos;
  EXPECT_EQ(lines, 1);

  l->SetLanguage("Klingon");
  EXPECT_EQ(l->language(), "Turkish");
  EXPECT_TRUE(log.Contains("unknown language"));
}

TEST_F(LocalizationTest, AMissingTableLeavesKeysShowingAndIsLogged) {
  Application::SetAssetsPath(folder_.path());
  LogCapture log;
  EXPECT_EQ(Localization::Text("ok"), "ok");
  EXPECT_TRUE(log.Contains("cannot read"));
}

TEST_F(LocalizationTest, TheServiceIsOnePersistentObjectStartingInTheStoredLanguage) {
  PlayerPrefs::SetInt("language", 1);
  int changes = 0;
  static int* counter = nullptr;
  counter = &changes;
  auto onChange = +[] { ++*counter; };
  Localization::OnLanguageChanged.Add(onChange);

  Localization* l = Localization::Instance();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->gameObject()->name, "Localization");
  EXPECT_EQ(l->gameObject()->scene(), SceneManager::persistentScene());
  EXPECT_EQ(Localization::Instance(), l);
  EXPECT_EQ(l->language(), "Turkish");
  EXPECT_EQ(Localization::Text("ok"), "Tamam");
  l->SetLanguage("Turkish");
  EXPECT_EQ(changes, 0);
  l->SetLanguage("English");
  EXPECT_EQ(changes, 1);
  Localization::OnLanguageChanged.Remove(onChange);

  DestroyImmediate(l->gameObject());
  EXPECT_EQ(Localization::Instance(), nullptr);
  EXPECT_EQ(Localization::Text("ok"), "ok");
}

}  // namespace
}  // namespace orv
