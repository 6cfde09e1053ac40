#include "platform/save/save_game_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/save/build_settings.h"
#include "support/temp_folder.h"

namespace orv {
namespace {

// A record shaped like the game's: members missing from stored JSON keep the
// value they had before reading.
struct Progress {
  int playerMoney = 0;
  int unlockedParking = 1;
  bool isCity = false;
  std::vector<bool> grills = {true, false, false, false};
  bool operator==(const Progress&) const = default;
};

void to_json(nlohmann::json& j, const Progress& p) {
  j = {{"playerMoney", p.playerMoney},
       {"unlockedParking", p.unlockedParking},
       {"isCity", p.isCity},
       {"grills", p.grills}};
}

void from_json(const nlohmann::json& j, Progress& p) {
  if (j.contains("playerMoney")) j.at("playerMoney").get_to(p.playerMoney);
  if (j.contains("unlockedParking")) j.at("unlockedParking").get_to(p.unlockedParking);
  if (j.contains("isCity")) j.at("isCity").get_to(p.isCity);
  if (j.contains("grills")) j.at("grills").get_to(p.grills);
}

std::string Password() { return std::string(BuildSettings::SavePassword()); }

bool AnyStartsWith(const std::vector<std::string>& names, const std::string& prefix) {
  for (const auto& n : names)
    if (n.rfind(prefix, 0) == 0) return true;
  return false;
}

std::string FileStartingWith(const test::TempFolder& folder, const std::string& prefix) {
  for (const auto& n : folder.Files())
    if (n.rfind(prefix, 0) == 0) return folder / n;
  return {};
}

class SaveGameStoreTest : public ::testing::Test {
 protected:
  SaveGameStoreTest() : store_(folder_.path()) {
    store_.SetEncoding(true, Password());
    Debug::SetQuiet(true);
  }
  ~SaveGameStoreTest() override { Debug::SetQuiet(false); }

  void ExpectNoPasswordLogged() {
    for (const auto& line : log_.lines()) {
      EXPECT_EQ(line.find(BuildSettings::SavePassword()), std::string::npos) << line;
    }
  }

  test::TempFolder folder_;
  SaveGameStore store_;
  LogCapture log_;
  const Progress first_{100, 2, false, {true, true, false, false}};
  const Progress second_{250, 3, true, {true, true, true, false}};
};

TEST(BuildSettings, SavePasswordIsTheConfiguredValue) {
  EXPECT_EQ(BuildSettings::SavePassword(), ORV_CONFIGURED_SAVE_PASSWORD);
}

TEST_F(SaveGameStoreTest, RoundTripsAnEncodedRecordThroughItsFile) {
  ASSERT_TRUE(store_.Save("gd", second_));
  EXPECT_EQ(folder_.Files(), std::vector<std::string>{"gd"});
  const std::string stored = test::TempFolder::ReadFile(folder_ / "gd");
  EXPECT_EQ(stored.find("playerMoney"), std::string::npos) << "the file must be encoded";

  SaveGameStore reopened(folder_.path());
  reopened.SetEncoding(true, Password());
  EXPECT_EQ(reopened.Load("gd", Progress{}), second_);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveGameStoreTest, WritesPlainJsonWhenEncodingIsOff) {
  store_.SetEncoding(false, "");
  ASSERT_TRUE(store_.Save("cd", second_));
  EXPECT_EQ(nlohmann::json::parse(test::TempFolder::ReadFile(folder_ / "cd"))["playerMoney"], 250);
  EXPECT_EQ(store_.Load("cd", Progress{}), second_);
}

TEST_F(SaveGameStoreTest, MembersMissingFromTheRecordKeepTheirDefault) {
  store_.SetEncoding(false, "");
  test::TempFolder::WriteFile(folder_ / "cd", R"({"playerMoney": 7})");
  Progress defaults;
  defaults.unlockedParking = 9;
  const Progress loaded = store_.Load("cd", defaults);
  EXPECT_EQ(loaded.playerMoney, 7);
  EXPECT_EQ(loaded.unlockedParking, 9);
  EXPECT_EQ(loaded.grills, defaults.grills);
}

TEST_F(SaveGameStoreTest, NothingStoredGivesTheDefaultAndWritesNothing) {
  EXPECT_FALSE(store_.Exists("gd"));
  EXPECT_EQ(store_.Load("gd", first_), first_);
  EXPECT_FALSE(store_.LoadText("gd"));
  EXPECT_TRUE(folder_.Files().empty());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveGameStoreTest, ExistsForTheRecordOrItsBackupOnly) {
  ASSERT_TRUE(store_.Save("gd", first_));
  EXPECT_TRUE(store_.Exists("gd"));
  EXPECT_FALSE(store_.Exists("cd"));
  EXPECT_FALSE(store_.Exists("g"));

  ASSERT_TRUE(store_.Save("gd", second_));
  std::filesystem::remove(folder_ / "gd");
  EXPECT_TRUE(store_.Exists("gd")) << "the backup still holds a record";

  std::filesystem::create_directory(folder_ / "fc");
  EXPECT_FALSE(store_.Exists("fc")) << "a folder is not a record";
}

TEST_F(SaveGameStoreTest, RefusesIdentifiersThatLeaveTheFolder) {
  for (const char* id : {"", ".", "..", "../gd", "a/b", "a\\b"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(store_.Save(id, first_));
    EXPECT_FALSE(store_.Exists(id));
    EXPECT_EQ(store_.Load(id, second_), second_);
  }
  EXPECT_TRUE(folder_.Files().empty());
  EXPECT_TRUE(log_.Contains("not a valid identifier"));
}

TEST_F(SaveGameStoreTest, KeepsThePreviousRecordAsBackupAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(store_.Save("gd", first_));
  ASSERT_TRUE(store_.Save("gd", second_));
  EXPECT_EQ(folder_.Files(), (std::vector<std::string>{"gd", "gd.bak"}));

  SaveGameStore backupOnly(folder_.path());
  backupOnly.SetEncoding(true, Password());
  std::filesystem::rename(folder_ / "gd.bak", folder_ / "other");
  EXPECT_EQ(backupOnly.Load("other", Progress{}), first_);
}

TEST_F(SaveGameStoreTest, ADamagedRecordFallsBackToItsBackupAndIsKeptAside) {
  const auto damage = [](std::string s) {
    s[s.size() / 2] = s[s.size() / 2] == 'Q' ? 'R' : 'Q';
    return s;
  };
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> corrupt;
    const char* reason;
  };
  const Case cases[] = {
      {"tampered", damage, ""},
      {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }, ""},
      {"empty", [](const std::string&) { return std::string(); }, "too short"},
      {"plain json", [](const std::string&) { return std::string(R"({"playerMoney":1})"); },
       "not Base64"},
      {"binary junk", [](const std::string&) { return std::string("\x00\xff\x10", 3); },
       "not Base64"},
      {"far too large", [](const std::string&) { return std::string(17 * 1024 * 1024, 'A'); },
       "too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    SaveGameStore store(folder.path());
    store.SetEncoding(true, Password());
    ASSERT_TRUE(store.Save("gd", first_));
    ASSERT_TRUE(store.Save("gd", second_));
    const std::string bad = c.corrupt(test::TempFolder::ReadFile(folder / "gd"));
    test::TempFolder::WriteFile(folder / "gd", bad);
    log_.Clear();

    EXPECT_EQ(store.Load("gd", Progress{}), first_);
    const std::string aside = FileStartingWith(folder, "gd.unreadable-");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(test::TempFolder::ReadFile(aside), bad) << "kept as it was";
    EXPECT_TRUE(log_.Contains("unreadable"));
    EXPECT_TRUE(log_.Contains(c.reason));
    EXPECT_TRUE(log_.Contains("restored from its backup"));
    // The backup is back in place for the next run.
    EXPECT_EQ(store.Load("gd", Progress{}), first_);
  }
  ExpectNoPasswordLogged();
}

TEST_F(SaveGameStoreTest, ARecordThatDoesNotFitItsTypeCountsAsUnreadable) {
  store_.SetEncoding(false, "");
  ASSERT_TRUE(store_.Save("gd", first_));
  test::TempFolder::WriteFile(folder_ / "gd.bak", test::TempFolder::ReadFile(folder_ / "gd"));
  test::TempFolder::WriteFile(folder_ / "gd", R"({"playerMoney":"lots"})");
  EXPECT_EQ(store_.Load("gd", Progress{}), first_);
  EXPECT_TRUE(log_.Contains("does not fit its type"));
  EXPECT_TRUE(AnyStartsWith(folder_.Files(), "gd.unreadable-"));
}

TEST_F(SaveGameStoreTest, BothCopiesUnreadableGivesTheDefaultAndKeepsBothAside) {
  ASSERT_TRUE(store_.Save("gd", first_));
  ASSERT_TRUE(store_.Save("gd", second_));
  test::TempFolder::WriteFile(folder_ / "gd", "garbage");
  test::TempFolder::WriteFile(folder_ / "gd.bak", "");

  EXPECT_EQ(store_.Load("gd", Progress{}), Progress{});
  EXPECT_FALSE(store_.Exists("gd"));
  EXPECT_TRUE(AnyStartsWith(folder_.Files(), "gd.unreadable-"));
  EXPECT_TRUE(AnyStartsWith(folder_.Files(), "gd.bak.unreadable-"));
  EXPECT_TRUE(log_.Contains("using the default record"));
}

TEST_F(SaveGameStoreTest, AWrongPasswordLoadsTheDefaultWithoutLosingTheFile) {
  ASSERT_TRUE(store_.Save("gd", second_));
  const std::string stored = test::TempFolder::ReadFile(folder_ / "gd");
  store_.SetEncoding(true, "notthis");
  EXPECT_EQ(store_.Load("gd", first_), first_);
  EXPECT_EQ(test::TempFolder::ReadFile(FileStartingWith(folder_, "gd.unreadable-")), stored);
  ExpectNoPasswordLogged();
  for (const auto& line : log_.lines()) EXPECT_EQ(line.find("notthis"), std::string::npos);
}

TEST_F(SaveGameStoreTest, SavingOverAnUnreadableRecordKeepsItAsideAndTheBackupIntact) {
  ASSERT_TRUE(store_.Save("gd", first_));
  ASSERT_TRUE(store_.Save("gd", second_));
  const std::string goodBackup = test::TempFolder::ReadFile(folder_ / "gd.bak");
  test::TempFolder::WriteFile(folder_ / "gd", "garbage");

  ASSERT_TRUE(store_.Save("gd", second_));
  EXPECT_EQ(test::TempFolder::ReadFile(folder_ / "gd.bak"), goodBackup);
  EXPECT_EQ(test::TempFolder::ReadFile(FileStartingWith(folder_, "gd.unreadable-")), "garbage");
  EXPECT_EQ(store_.Load("gd", Progress{}), second_);
}

TEST_F(SaveGameStoreTest, SetsAsideRepeatedFailuresUnderDistinctNames) {
  for (int i = 0; i < 3; ++i) {
    test::TempFolder::WriteFile(folder_ / "gd", "garbage " + std::to_string(i));
    EXPECT_EQ(store_.Load("gd", first_), first_);
  }
  int aside = 0;
  for (const auto& n : folder_.Files()) aside += n.rfind("gd.unreadable-", 0) == 0;
  EXPECT_EQ(aside, 3);
}

TEST_F(SaveGameStoreTest, ReportsAFolderThatCannotBeCreated) {
  test::TempFolder::WriteFile(folder_ / "blocker", "a file, not a folder");
  SaveGameStore store(folder_ / "blocker/sub");
  EXPECT_FALSE(store.Save("gd", first_));
  EXPECT_TRUE(log_.Contains("cannot create folder"));
}

TEST_F(SaveGameStoreTest, ASaveThatKeepsFailingIsLoggedOnceAndItsRecoveryNoted) {
  const std::string blocked = folder_ / "blocked";
  test::TempFolder::WriteFile(blocked, "a file where the folder should be");
  SaveGameStore store(blocked);
  store.SetEncoding(true, Password());
  for (int attempt = 0; attempt < 100; ++attempt) EXPECT_FALSE(store.Save("gd", first_));
  int lines = 0;
  for (const auto& line : log_.lines()) lines += line.find("'gd'") != std::string::npos;
  EXPECT_EQ(lines, 1);

  std::filesystem::remove(blocked);
  EXPECT_TRUE(store.Save("gd", first_));
  EXPECT_TRUE(log_.Contains("saved again after 100 failed attempts"));
  EXPECT_EQ(store.Load("gd", second_), first_);
}

TEST_F(SaveGameStoreTest, RefusesToStoreTextThatIsNotJson) {
  EXPECT_FALSE(store_.SaveText("gd", "not json"));
  EXPECT_FALSE(store_.Exists("gd"));
  ASSERT_TRUE(store_.SaveText("gd", R"({"x":1})"));
  EXPECT_EQ(store_.LoadText("gd"), R"({"x":1})");
}

}  // namespace
}  // namespace orv
