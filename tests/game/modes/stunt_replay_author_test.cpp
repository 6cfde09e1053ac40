// Authoring tool, not a check: drives every stunt course along the route in
// its data file with the path-following driver in the real scene and
// physics, stops in the finish zone, and writes what it pressed as the
// level's solution replay.
//   orv_game_tests --gtest_also_run_disabled_tests
//       --gtest_filter='StuntReplayAuthor.*'    (ORV_LEVELS="3 7" for some)
// The replays test then plays the files back on their own.
#include "game/modes/route_driver.h"
#include "game/modes/stunt_fixture.h"

namespace orv::gametest {
namespace {

class StuntReplayAuthor : public StuntTest {};

TEST_F(StuntReplayAuthor, DISABLED_DrivesEveryCourseAndWritesTheReplays) {
  for (int level : AuthorLevels(Catalogue().levels.size())) {
    SetUp();
    const StuntLevelFile file = Course(level);
    ASSERT_GE(file.route.size(), 2u);
    RouteDriver driver = CourseDriver(file.route, 3.0f, true);  // to a stop in the finish
    EnterLevel(level, level);
    int frames = 0;
    nlohmann::json steps = RecordDrive(
        driver, [&] { return car(); },
        [&](const Command& c) {
          held.Hold({c.throttle, c.brake, c.steer, c.handbrake, 0});
        },
        [&] { Frames(1); }, [&] { return Won() || Lost() || Offered(); }, kDt, 60 * 120, 3, frames);
    const Vector3 p = car()->transform().position();
    std::printf("level %d: %s after %.1f s at (%.2f, %.2f, %.2f)%s\n", level,
                Won() ? "WON" : (Lost() || Offered() ? "FELL" : "unfinished"), frames * kDt, p.x,
                p.y, p.z, manager()->isFinishTrigger ? " in the finish" : "");
    if (Won()) WriteReplay(Application::AssetPath(ReplayPath(level)), steps, (frames - 0.5) * kDt);
    TearDown();
  }
}

}  // namespace
}  // namespace orv::gametest
