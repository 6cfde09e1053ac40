// Drives the car in the real game binary: a scripted full throttle on the
// test ground, read back from the state dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_folder.h"

namespace orv::testing {
namespace {

namespace fs = std::filesystem;

TEST(TestGroundDrive, TenSecondsOfFullThrottleInTheBinary) {
  test::TempFolder folder;
  const fs::path dir = folder.path();
  const fs::path script = dir / "script.json", dump = dir / "dump.json";
  std::ofstream(script) << R"([{"at": 0, "car": {"throttle": 1}, "for": 10},
                              {"at": 10, "dump": ")"
                        << dump.string() << R"("}])";
  const std::string cmd = std::string(ORV_BINARY) + " --headless --data-dir " +
                          (dir / "data").string() + " --scene TestGround --script " +
                          script.string() + " --dump " + dump.string() + " > " +
                          (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dump);
  ASSERT_TRUE(in.good());
  nlohmann::json d = nlohmann::json::parse(in);
  EXPECT_EQ(d["scene"]["name"], "TestGround");
  ASSERT_TRUE(d.contains("car"));
  const float speed = d["car"]["speed"].get<float>();
  EXPECT_GE(speed, 80);
  EXPECT_LE(speed, 140);
  EXPECT_GT(d["car"]["position"][2].get<float>(), 50);
  EXPECT_NEAR(d["car"]["driftAngle"].get<float>(), 0, 0.05f);
}

}  // namespace
}  // namespace orv::testing
