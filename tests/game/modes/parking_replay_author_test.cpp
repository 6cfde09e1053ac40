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
#include "platform/core/ops.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {
namespace {

struct Command {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0;
  bool operator==(const Command&) const = default;
};

float Quantize(float v, float step) { return std::round(v / step) * step; }

// Follows one leg of a route: pure pursuit about the rear axle, a speed
// that falls off towards the leg's end, the handbrake to stop (the brake
// pedal at a standstill would select reverse).
class RouteDriver {
 public:
  static constexpr float kWheelbase = 2.4f, kMaxSteer = 26.0f;
  static constexpr float kEndReach = 0.5f, kMinReach = 1.3f;

  RouteDriver(std::vector<Vector2> points, bool reverse, bool last, float reach)
      : points_(std::move(points)), reverse_(reverse), last_(last), fixedReach_(reach) {}

  // The command for this moment; `done` once the car stands at the leg's end.
  Command Drive(CarController& car, bool& done) {
    const Vector3 p3 = car.transform().position();
    const Vector3 f3 = car.transform().rotation() * Vector3::forward();
    const Vector2 pos{p3.x, p3.z}, fwd = Vector2{f3.x, f3.z}.normalized();
    const float v = Vector3::Dot(car.rigidbody()->velocity(), f3);  // signed, m/s
    float along = 0;
    const float remaining = Remaining(pos, along);

    Command c;
    if (remaining < 0.05f || stopping_) {
      stopping_ = true;
      c.handbrake = 1;
      done = std::fabs(v) < 0.02f && ++still_ > (last_ ? 150 : 20);
      return c;
    }
    // A shorter look ahead on the last metres lines the car up with the spot.
    const float reach = fixedReach_ > 0 ? fixedReach_ : (reverse_ ? 2.6f : 3.0f);
    const float ahead =
        last_ && !reverse_ ? Mathf::Clamp(remaining * kEndReach, kMinReach, reach) : reach;
    const Vector2 target = PointAt(along + ahead);
    const Vector2 rear = pos - fwd * (kWheelbase * 0.5f);
    const Vector2 d = target - rear;
    const Vector2 right{fwd.y, -fwd.x};
    const float x = Vector2::Dot(d, right), z = Vector2::Dot(d, fwd);
    const float curvature = 2 * x / std::max(0.01f, x * x + z * z);
    const float steerDeg = std::atan(kWheelbase * curvature) * Mathf::Rad2Deg;
    c.steer = Quantize(Mathf::Clamp(steerDeg / kMaxSteer, -1.0f, 1.0f), 0.05f);

    const float top = reverse_ ? 2.2f : 3.4f;
    const float target_speed = std::min(top, std::sqrt(2 * 0.9f * remaining) + 0.25f);
    const float speed = reverse_ ? -v : v;  // along the leg's direction
    const float error = target_speed - speed;
    float drive = 0, slow = 0;
    if (error > 0)
      drive = Mathf::Clamp(0.12f + 0.35f * error, 0.0f, 0.7f);
    else if (error < -0.3f)
      slow = Mathf::Clamp(-0.6f * error, 0.0f, 1.0f);
    drive = Quantize(drive, 0.05f);
    if (car.semiAutomaticGear) {
      // A selected gear: the throttle drives either way and the brake only brakes.
      if (slow > 0)
        c.brake = Quantize(slow, 0.25f);
      else if (speed < -0.3f)
        c.handbrake = 1;
      else
        c.throttle = drive;
    } else if (speed > 1.5f && slow > 0) {
      // Forward gear brakes with the brake pedal, reverse with the throttle.
      (reverse_ ? c.throttle : c.brake) = Quantize(slow, 0.25f);
    } else if (slow > 0 || speed < -0.3f) {
      c.handbrake = 1;
    } else {
      (reverse_ ? c.brake : c.throttle) = drive;
    }
    return c;
  }

 private:
  float Remaining(Vector2 pos, float& along) const {
    float best = 1e9f, total = 0, at = 0;
    size_t nearest = 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      Vector2 a = points_[i], b = points_[i + 1], ab = b - a;
      float len = ab.magnitude();
      float t = Mathf::Clamp01(Vector2::Dot(pos - a, ab) / std::max(len * len, 1e-6f));
      float dist = (a + ab * t - pos).magnitude();
      if (dist < best) {
        best = dist;
        at = total + t * len;
        nearest = i;
      }
      total += len;
    }
    // Past the end of the last segment counts as arrived.
    Vector2 a = points_[points_.size() - 2], b = points_.back();
    if (nearest + 2 == points_.size() && Vector2::Dot(pos - b, b - a) > 0) at = total;
    along = at;
    return total - at;
  }
  Vector2 PointAt(float s) const {
    float total = 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      Vector2 a = points_[i], b = points_[i + 1];
      float len = (b - a).magnitude();
      if (total + len >= s) return a + (b - a) * ((s - total) / std::max(len, 1e-6f));
      total += len;
    }
    // Beyond the end: carry on along the last direction.
    Vector2 a = points_[points_.size() - 2], b = points_.back();
    return b + (b - a).normalized() * (s - total);
  }

  std::vector<Vector2> points_;
  bool reverse_, last_;
  float fixedReach_;
  bool stopping_ = false;
  int still_ = 0;
};

nlohmann::json Step(double at, const Command& c) {
  // Two decimals name the same float the driver pressed.
  auto value = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
  nlohmann::json car = nlohmann::json::object();
  if (c.throttle) car["throttle"] = value(c.throttle);
  if (c.brake) car["brake"] = value(c.brake);
  if (c.steer) car["steer"] = value(c.steer);
  if (c.handbrake) car["handbrake"] = value(c.handbrake);
  return {{"at", std::round(at * 1e4) / 1e4}, {"car", car}};
}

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
      RouteDriver driver(r.points, r.reverse, leg + 1 == file->route.size(), r.reach);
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
          steps.push_back(Step(frame == 0 ? 0.0 : (frame - 0.5) * kDt, c));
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
    std::printf("level %d: %s after %.1f s at (%.2f, %.2f) heading %.1f (spot %.1f) front %d "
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
