// Authoring tool, not a check: drives every stunt course along the route in
// its data file with the path-following driver in the real scene and
// physics, and writes what it pressed as the level's solution replay.
//   orv_game_tests --gtest_also_run_disabled_tests
//       --gtest_filter='StuntReplayAuthor.*'    (ORV_LEVELS="3 7" for some)
// The replays test then plays the files back on their own.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/modes/route_driver.h"
#include "game/modes/stunt_fixture.h"

namespace orv::gametest {
namespace {

class StuntReplayAuthor : public StuntTest {};

TEST_F(StuntReplayAuthor, DISABLED_DrivesEveryCourseAndWritesTheReplays) {
  const LevelData catalogue = Catalogue();
  std::vector<int> levels;
  if (const char* only = std::getenv("ORV_LEVELS")) {
    std::istringstream in(only);
    for (int n; in >> n;) levels.push_back(n);
  } else {
    for (size_t i = 1; i <= catalogue.levels.size(); ++i) levels.push_back(static_cast<int>(i));
  }
  constexpr int kDecisionFrames = 3;  // the driver looks again every 0.05 s
  for (int level : levels) {
    SetUp();
    const StuntLevelFile file = Course(level);
    ASSERT_GE(file.route.size(), 2u);
    RouteTuning tuning;
    std::vector<Vector2> points;
    for (const Vector3& p : file.route) {
      points.push_back({p.x, p.y});
      tuning.speeds.push_back(p.z);
      tuning.topSpeed = std::max(tuning.topSpeed, p.z);
    }
    tuning.lookahead = 3.5f;
    tuning.lookaheadPerSpeed = 0.3f;
    tuning.decel = 3.0f;
    tuning.maxDrive = 1.0f;
    tuning.driveGain = 0.5f;
    RouteDriver driver(points, false, true, tuning);

    EnterLevel(level, level);
    nlohmann::json steps = nlohmann::json::array();
    Command last{-1, -1, -1, -1}, c;
    int frame = 0;
    bool done = false;
    while (!Won() && !Lost() && !Offered() && frame < 60 * 120) {
      if (frame % kDecisionFrames == 0) c = driver.Drive(*car(), done);
      if (!(c == last)) {
        // Halfway between frames, so rounding never moves a step to a neighbour frame.
        steps.push_back(ReplayStep(frame == 0 ? 0.0 : (frame - 0.5) * kDt, c));
        last = c;
      }
      held.Hold({c.throttle, c.brake, c.steer, c.handbrake, 0});
      Frames(1);
      ++frame;
      if (std::getenv("ORV_TRACE") && frame % 15 == 0) {
        const Vector3 q = car()->transform().position();
        std::printf("  %.2f s (%.2f, %.2f, %.2f) %.1f km/h fall %d\n", frame * kDt, q.x, q.y, q.z,
                    car()->speed, manager()->isFallDown);
      }
    }
    const Vector3 p = car()->transform().position();
    std::printf("level %d: %s after %.1f s at (%.2f, %.2f, %.2f)%s\n", level,
                Won() ? "WON" : (Lost() ? "FELL" : "unfinished"), frame * kDt, p.x, p.y, p.z,
                manager()->isFinishTrigger ? " in the finish" : "");
    if (Won()) {
      steps.push_back(ReplayStep((frame - 0.5) * kDt, Command{0, 0, 0, 1}));
      steps.back()["for"] = 2.0;
      std::ofstream out(Application::AssetPath(ReplayPath(level)));
      out << "[\n";
      for (size_t i = 0; i < steps.size(); ++i)
        out << " " << steps[i].dump() << (i + 1 < steps.size() ? ",\n" : "\n");
      out << "]\n";
    }
    TearDown();
  }
}

}  // namespace
}  // namespace orv::gametest
