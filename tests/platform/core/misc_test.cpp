#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "support/temp_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(Prefs, ValuesKeepTheirTypeAndSurviveAReload) {
  test::TempFolder dir;
  std::string path = dir / "prefs.json";
  PlayerPrefs::Open(path);
  PlayerPrefs::SetInt("control", 5);
  PlayerPrefs::SetFloat("sf0", 0.24f);
  PlayerPrefs::SetString("plate0", "34 ORV 34 ğü");
  EXPECT_FALSE(Files::Exists(path));  // written at the end of the frame or on Save
  PlayerPrefs::Save();
  PlayerPrefs::Open(path);
  EXPECT_EQ(PlayerPrefs::GetInt("control", 1), 5);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sf0", 0), 0.24f);
  EXPECT_EQ(PlayerPrefs::GetString("plate0"), "34 ORV 34 ğü");
  EXPECT_EQ(PlayerPrefs::GetInt("sf0", 7), 7);  // a float is not an int
  EXPECT_FALSE(PlayerPrefs::HasKey("firstCar"));
  PlayerPrefs::DeleteKey("control");
  EXPECT_EQ(PlayerPrefs::GetInt("control", 1), 1);
  EXPECT_FALSE(Files::Exists(path + ".tmp"));
}

TEST(Prefs, ADamagedFileIsKeptAsideAndDefaultsApply) {
  test::TempFolder dir;
  std::string path = dir / "prefs.json";
  ASSERT_TRUE(Files::WriteAtomic(path, "{not json"));
  LogCapture log;
  PlayerPrefs::Open(path);
  EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 1);
  EXPECT_TRUE(log.Contains("not valid JSON"));
  int aside = 0;
  for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
    if (e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);
}

TEST(Random, RangeHasAnExclusiveUpperBoundAndRepeatsForASeed) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 2);
    ASSERT_TRUE(v == 0 || v == 1);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(99);
  int a[5];
  for (int& x : a) x = Random::Range(0, 16);
  Random::InitState(99);
  for (int x : a) EXPECT_EQ(Random::Range(0, 16), x);
}

}  // namespace
}  // namespace orv
