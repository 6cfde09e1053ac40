// Authoring tool, not a check: drives every parking level along the route in
// its data file with a simple path-following driver in the real scene and
// physics, and writes what it pressed as the level's solution replay.
//   orv_game_tests --gtest_also_run_disabled_tests
//       --gtest_filter='ParkingReplayAuthor.*'    (ORV_LEVELS="3 7" for some)
// The replays test then plays the files back on their own.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "content/level_builder.h"
#include "game/modes/parking_fixture.h"
#include "game/modes/route_driver.h"
#include "platform/core/ops.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {
namespace {

class ParkingReplayAuthor : public ParkingTest {};

TEST_F(ParkingReplayAuthor, DISABLED_DrivesEveryRouteAndWritesTheReplays) {
  LevelData catalogue = Catalogue();
  std::vector<int> levels;
  if (const char* only = std::getenv("ORV_LEVELS")) {
    std::istringstream in(only);
    for (int n; in >> n;) levels.push_back(n);
  } else {
    for (size_t i = 1; i <= catalogue.levels.size(); ++i) levels.push_back(static_cast<int>(i));
  }
  constexpr int kDecisionFrames = 6;  // the driver looks again every 0.1 s
  for (int level : levels) {
    SetUp();
    std::string error;
    auto file = LevelBuilder::LoadFile(
        LevelBuilder::FileOf(catalogue.levels[static_cast<size_t>(level - 1)].levelTemplate),
        &error);
    ASSERT_TRUE(file) << error;
    EnterLevel(level, level);
    nlohmann::json steps = nlohmann::json::array();
    Command last{-1, -1, -1, -1};
    int frame = 0;
    bool ok = true;
    for (size_t leg = 0; leg < file->route.size() && ok; ++leg) {
      const auto& r = file->route[leg];
      RouteTuning tuning;
      tuning.reach = r.reach;
      RouteDriver driver(r.points, r.reverse, leg + 1 == file->route.size(), tuning);
      bool done = false;
      Command c;
      while (!done) {
        if (frame % kDecisionFrames == 0 && car()->semiAutomaticGear) {
          // The gear buttons choose the direction; whichever of the two
          // selects the leg's gear goes into the replay.
          auto rightGear = [&] {
            return r.reverse ? car()->currentGear < 0 : car()->currentGear > 0;
          };
          for (const char* op : {"SetAutoGearState.Set_D", "SetAutoGearState.Set_R"}) {
            if (rightGear()) break;
            Ops::Call(op);
            if (rightGear())
              steps.push_back(
                  {{"at", frame == 0 ? 0.0 : std::round((frame - 0.5) * kDt * 1e4) / 1e4},
                   {"call", op}});
          }
          ASSERT_TRUE(rightGear())
              << "level " << level << ": no gear button selects the leg's gear";
        }
        if (frame % kDecisionFrames == 0) c = driver.Drive(*car(), done);
        if (done) break;
        if (!(c == last)) {
          // Halfway between frames, so rounding never moves a step to a neighbour frame.
          steps.push_back(ReplayStep(frame == 0 ? 0.0 : (frame - 0.5) * kDt, c));
          last = c;
        }
        held.Hold({c.throttle, c.brake, c.steer, c.handbrake, 0});
        Frames(1);
        ++frame;
        if (Lost() || frame > 60 * 90) {
          ok = false;
          break;
        }
        if (Won()) break;
      }
      if (Won()) break;
    }
    const Vector3 p = car()->transform().position();
    std::printf(
        "level %d: %s after %.1f s at (%.2f, %.2f) heading %.1f (spot %.1f) front %d "
        "back %d\n",
        level, Won() ? "WON" : (Lost() ? "CRASHED" : "not parked"), frame * kDt, p.x, p.z,
        car()->transform().eulerAngles().y, file->spot.yaw, manager()->isFrontColliding,
        manager()->isBackColliding);
    if (!Won()) continue;
    steps.back()["for"] = 2.0;
    std::ofstream out(Application::AssetPath(ReplayPath(level)));
    out << "[\n";
    for (size_t i = 0; i < steps.size(); ++i)
      out << " " << steps[i].dump() << (i + 1 < steps.size() ? ",\n" : "\n");
    out << "]\n";
    TearDown();
  }
}

}  // namespace
}  // namespace orv::gametest
