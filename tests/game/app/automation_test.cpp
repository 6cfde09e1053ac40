// The game binary driven headless by scripts, as tests and tools use it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/temp_folder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class Driver : public ::testing::Test {
 protected:
  int Run(const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "script.json") << script;
    std::string cmd =
        std::string(ORV_BINARY) + " --headless --data-dir " + (dir / "data").string() +
        " --scene Demo --fixed-dt 0.0166667 --seed 1 --script " + (dir / "script.json").string() +
        " " + extra + " 2>" + (dir / "stderr.txt").string();
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json ReadJson(const std::string& name) {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in, nullptr, false);
  }
  test::TempFolder folder;
  fs::path dir{folder.path()};
};

TEST_F(Driver, ClicksAButtonByItsPathAndTheDumpShowsTheResult) {
  std::string dump = (dir / "state.json").string();
  ASSERT_EQ(Run(R"([{"at": 0.2, "click": "Canvas/Panel/Button"},
                    {"at": 0.5, "click": "Canvas/Panel/Button"},
                    {"at": 0.8, "dump": ")" +
                dump + R"("}])"),
            0);
  nlohmann::json d = ReadJson("state.json");
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["scene"]["name"], "Demo");
  EXPECT_NEAR(d["time"].get<double>(), 0.8, 0.02);
  EXPECT_EQ(d["timeScale"], 1);
  bool found = false;
  for (auto& o : d["objects"])
    if (o["path"] == "Canvas/Panel/Count") {
      EXPECT_EQ(o["text"], "Clicks: 2");
      found = true;
    }
  EXPECT_TRUE(found);
}

TEST_F(Driver, AWaitForAnObjectThatNeverAppearsExitsWithCode3) {
  EXPECT_EQ(Run(R"([{"at": 0.1, "wait": "Canvas/Nowhere", "timeout": 0.5}])"), 3);
}

TEST_F(Driver, BadScriptsAndArgumentsExitWithCode2) {
  EXPECT_EQ(Run(R"({"not": "an array"})"), 2);
  EXPECT_EQ(Run(R"([{"at": 0.1, "key": "NoSuchKey"}])"), 2);
  EXPECT_EQ(Run(R"([{"at": 0.1, "click": "Canvas/Missing"}])"), 2);
  EXPECT_EQ(Run(R"([{"at": 0.1, "call": "No.Such"}])"), 2);
  EXPECT_EQ(Run("[]", "--frames nope"), 2);
}

TEST_F(Driver, CallStepsReachNamedOperations) {
  std::string dump = (dir / "state.json").string();
  ASSERT_EQ(Run(R"([{"at": 0.1, "call": "Demo.Click"}, {"at": 0.2, "dump": ")" + dump + R"("}])"),
            0);
  auto d = ReadJson("state.json");
  for (auto& o : d["objects"]) {
    if (o["path"] == "Canvas/Panel/Count") {
      EXPECT_EQ(o["text"], "Clicks: 1");
    }
  }
}

}  // namespace
}  // namespace orv
