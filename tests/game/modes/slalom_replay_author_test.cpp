// Authoring tool, not a check: drives every slalom course along the route in
// its data file with the path-following driver in the real scene and
// physics, and writes what it pressed as the level's solution replay.
//   orv_game_tests --gtest_also_run_disabled_tests
//       --gtest_filter='SlalomReplayAuthor.*'    (ORV_LEVELS="3 7" for some)
// The replays test then plays the files back on their own.
#include "game/modes/route_driver.h"
#include "game/modes/slalom_fixture.h"

namespace orv::gametest {
namespace {

class SlalomReplayAuthor : public SlalomTest {};

TEST_F(SlalomReplayAuthor, DISABLED_DrivesEveryCourseAndWritesTheReplays) {
  const LevelDataSlalom catalogue = Catalogue();
  for (int level : AuthorLevels(catalogue.levels.size())) {
    SetUp();
    const SlalomLevelFile file = Course(level);
    ASSERT_GE(file.route.size(), 2u);
    RouteDriver driver = CourseDriver(file.route, 4.0f, false);  // on through the last gate
    EnterLevel(level, level);
    int frames = 0;
    nlohmann::json steps = RecordDrive(
        driver, [&] { return car(); },
        [&](const Command& c) {
          held.Hold({c.throttle, c.brake, c.steer, c.handbrake, 0});
        },
        [&] { Frames(1); }, [&] { return Won() || Lost(); }, kDt, 60 * 120, 3, frames);
    const Vector3 p = car()->transform().position();
    std::printf("level %d: %s after %.1f s of %.0f, gate %d of %d, at (%.2f, %.2f)%s\n", level,
                Won() ? "WON" : (Lost() ? "LOST" : "unfinished"), frames * kDt,
                catalogue.levels[static_cast<size_t>(level - 1)].levelTime, manager()->currentFlag,
                manager()->totalFlags, p.x, p.z, manager()->isCrashed ? " crashed" : "");
    if (Won()) WriteReplay(Application::AssetPath(ReplayPath(level)), steps, (frames - 0.5) * kDt);
    TearDown();
  }
}

}  // namespace
}  // namespace orv::gametest
