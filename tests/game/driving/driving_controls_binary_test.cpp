// The test ground in the real game binary, driven the way a player on a
// desktop would: the gas pedal on screen pressed with the mouse, or the
// keyboard's up arrow. Both reach the car through the on-screen controls'
// record.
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

nlohmann::json DriveInBinary(const std::string& name, const std::string& holdStep) {
  test::TempFolder folder;
  const fs::path dir = folder.path();
  const fs::path script = dir / "script.json", dump = dir / "dump.json";
  std::ofstream(script) << "[" << holdStep << R"(, {"at": 4.5, "dump": ")" << dump.string()
                        << R"("}])";
  const std::string cmd = std::string(ORV_BINARY) + " --headless --data-dir " +
                          (dir / "data").string() + " --scene TestGround --script " +
                          script.string() + " > " + (dir / "out.txt").string() + " 2>&1";
  nlohmann::json d;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dump);
  if (in.good()) d = nlohmann::json::parse(in);
  return d;
}

TEST(DrivingControlsBinary, TheGasPedalAndTheUpKeyBothDriveTheCar) {
  struct Case {
    const char* name;
    const char* step;
  } cases[] = {
      // The gas pedal's middle in canvas units: bottom-right, inside the margin.
      {"pedal", R"({"at": 0.5, "touch": [1201, 114], "for": 4})"},
      {"key", R"({"at": 0.5, "key": "Up", "for": 4})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json d = DriveInBinary(c.name, c.step);
    ASSERT_TRUE(d.contains("car"));
    EXPECT_GT(d["car"]["speed"].get<float>(), 20);
    EXPECT_GT(d["car"]["position"][2].get<float>(), 5);
  }
}

}  // namespace
}  // namespace orv::testing
