#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/log_rate_limiter.h"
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

int LinesWith(const LogCapture& log, const std::string& fragment) {
  int n = 0;
  for (const auto& l : log.lines()) n += l.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

TEST(Prefs, NumbersTheirTypeCannotHoldAreRefusedNotWrapped) {
  test::TempFolder dir;
  std::string path = dir / "prefs.json";
  ASSERT_TRUE(Files::WriteAtomic(path, R"({"music": {"i": 5000000000}, "sfx": {"i": -5000000000},
      "quality": {"i": 18446744073709551615}, "sf0": {"f": 1e300}, "control": {"i": 3},
      "sb0": {"f": 0.5}})"));
  LogCapture log;
  PlayerPrefs::Open(path);
  EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("sfx", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("quality", 0), 0);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sf0", 0.24f), 0.24f);
  EXPECT_EQ(PlayerPrefs::GetInt("control", 1), 3);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sb0", 0), 0.5f);
  for (const char* key : {"\"music\" dropped", "\"sfx\" dropped", "\"quality\" dropped",
                          "\"sf0\" dropped"})
    EXPECT_TRUE(log.Contains(key)) << key;
}

TEST(Prefs, AFileOverTheSizeCapIsKeptAsideAndNeverWritten) {
  test::TempFolder dir;
  std::string path = dir / "prefs.json";
  // Valid JSON, only far too big for a preferences file.
  ASSERT_TRUE(Files::WriteAtomic(
      path, R"({"music": {"i": 0}, "pad": {"s": ")" + std::string(2 << 20, 'x') + R"("}})"));
  {
    LogCapture log;
    PlayerPrefs::Open(path);
    EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 1);
    EXPECT_TRUE(log.Contains("larger than"));
  }
  EXPECT_FALSE(Files::Exists(path));
  bool aside = false;
  for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
    aside |= e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0;
  EXPECT_TRUE(aside);

  // Growing the store past the cap leaves the last good file in place.
  PlayerPrefs::SetInt("music", 0);
  PlayerPrefs::Save();
  std::string good = *Files::ReadAll(path);
  LogCapture log;
  PlayerPrefs::SetString("plate0", std::string(2 << 20, 'y'));
  PlayerPrefs::Save();
  EXPECT_TRUE(log.Contains("over the limit"));
  EXPECT_EQ(*Files::ReadAll(path), good);
}

TEST(Prefs, AWriteThatKeepsFailingIsRetriedAndLoggedOnce) {
  test::TempFolder dir;
  // The folder the file should go in is a plain file, so every write fails.
  std::string blocker = dir / "data";
  ASSERT_TRUE(Files::WriteAtomic(blocker, "not a folder"));
  std::string path = blocker + "/prefs.json";
  PlayerPrefs::Open(path);
  LogCapture log;
  PlayerPrefs::SetInt("music", 0);
  for (int frame = 0; frame < 200; ++frame) PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(LinesWith(log, "preferences not saved"), 1);

  // Once the folder can be written, the change still reaches the disk.
  fs::remove(blocker);
  fs::create_directories(blocker);
  PlayerPrefs::FlushIfDirty();
  EXPECT_TRUE(log.Contains("saved to " + path + " again after 200 failed attempts"));
  PlayerPrefs::Open(path);
  EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 0);
}

TEST(Prefs, TextThatIsNotUtf8IsWrittenWithReplacementsRatherThanAborting) {
  test::TempFolder dir;
  std::string path = dir / "prefs.json";
  PlayerPrefs::Open(path);
  PlayerPrefs::SetString("plate0", "34 \xff\xfe 34");
  EXPECT_NE(PlayerPrefs::ToJson().find("plate0"), std::string::npos);
  PlayerPrefs::Save();
  PlayerPrefs::Open(path);
  EXPECT_EQ(PlayerPrefs::GetString("plate0"), "34 \xef\xbf\xbd\xef\xbf\xbd 34");
}

TEST(LogRateLimiter, PassesTheFirstLineThenOnePerIntervalWithACountOfTheRest) {
  auto now = LogRateLimiter::Clock::time_point{} + std::chrono::hours(1);
  LogRateLimiter limiter(std::chrono::seconds(30), [&] { return now; });
  LogCapture log;
  EXPECT_TRUE(limiter.Write(LogLevel::Error, "disk full"));
  for (int i = 0; i < 5; ++i) {
    now += std::chrono::seconds(5);
    EXPECT_FALSE(limiter.Write(LogLevel::Error, "disk full"));
  }
  now += std::chrono::seconds(5);  // 30 s after the first line
  EXPECT_TRUE(limiter.Write(LogLevel::Error, "disk full"));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "error: disk full",
                             "error: disk full (5 more like it since the last such line)"}));
  EXPECT_FALSE(limiter.Write(LogLevel::Error, "disk full"));
  // A success forgets the streak: the next failure is news again.
  EXPECT_EQ(limiter.Reset(), 8);
  EXPECT_TRUE(limiter.Write(LogLevel::Error, "disk full"));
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

std::optional<int> ParseNumber(const std::string& text, std::string* why) {
  try {
    return std::stoi(text);
  } catch (...) {
    if (why) *why = "not a number";
    return std::nullopt;
  }
}

TEST(FilesLoadParsed, NamesTheFileInEveryFailure) {
  test::TempFolder dir;
  ASSERT_TRUE(Files::WriteAtomic(dir / "good", "42"));
  ASSERT_TRUE(Files::WriteAtomic(dir / "bad", "forty-two"));
  struct Case {
    std::string file;
    std::optional<int> value;
    std::string error;
  } cases[] = {
      {"good", 42, ""},
      {"bad", std::nullopt, dir / "bad" + ": not a number"},
      {"missing", std::nullopt, "cannot read " + dir / "missing"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Files::LoadParsed(dir / c.file, &ParseNumber, &error), c.value) << c.file;
    EXPECT_EQ(error, c.error) << c.file;
  }
}

}  // namespace
}  // namespace orv
