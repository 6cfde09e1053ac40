// The real game binary, headless, on an empty data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/game_fixture.h"

namespace orv::gametest {
namespace {

int RunGame(const std::string& args) {
  std::string cmd =
      std::string("'") + ORV_BINARY + "' --headless --seed 1 " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str());
}

nlohmann::json ReadDump(const TempDir& d, const std::string& name) {
  return nlohmann::json::parse(d.Read(name), nullptr, false);
}

std::string TextAt(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o.value("path", "") == path) return o.value("text", "<no text>");
  return "<missing>";
}

TEST(MenuBinaryTest, AFreshStartReachesTheMenuAndSavesOnlyAtTheFirstSavePoint) {
  TempDir data, out;
  ASSERT_EQ(
      RunGame("--data-dir '" + data.path() + "' --frames 20 --dump '" + (out / "menu.json") + "'"),
      0);
  nlohmann::json dump = ReadDump(out, "menu.json");
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["scene"]["index"], 0);
  EXPECT_EQ(TextAt(dump, "Canvas/Top/Money"), "0");
  for (const char* mode : {"Parking", "Slalom", "Drift", "Stunt"})
    EXPECT_EQ(TextAt(dump, std::string("Canvas/GameMode/") + mode + "/Progress"), "1") << mode;
  EXPECT_EQ(dump["save"]["PlayerMoney"], 0);
  EXPECT_EQ(dump["save"]["UnlockedDrift"], 1);
  for (const char* f : {"gd", "cd", "fc"}) EXPECT_FALSE(data.Has(f)) << f;

  out.Write("script.json", R"([{"at": 0.3, "call": "Menu.SelectMode", "arg": 1},
                               {"at": 2.0, "dump": ")" +
                               (out / "mode.json") + R"("}])");
  ASSERT_EQ(RunGame("--data-dir '" + data.path() + "' --script '" + (out / "script.json") + "'"),
            0);
  nlohmann::json mode = ReadDump(out, "mode.json");
  ASSERT_FALSE(mode.is_discarded());
  EXPECT_EQ(mode["scene"]["index"], 1);
  EXPECT_EQ(mode["scene"]["name"], "Parking");
  EXPECT_EQ(mode["save"]["selectedLevel"], 1);
  EXPECT_TRUE(data.Has("gd"));
  EXPECT_TRUE(data.Has("cd"));
  EXPECT_FALSE(data.Has("fc"));
}

}  // namespace
}  // namespace orv::gametest
