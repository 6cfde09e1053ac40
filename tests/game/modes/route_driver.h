#pragma once
// The driver of the level-authoring tools: follows a line with pure pursuit
// about the rear axle at a speed that falls off towards the line's end (or
// towards the slower points ahead), and stops with the handbrake (the brake
// pedal at a standstill would select reverse). What it presses is what the
// tools write into a level's solution replay.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {

struct Command {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0;
  bool operator==(const Command&) const = default;
};

inline float Quantize(float v, float step) { return std::round(v / step) * step; }

struct RouteTuning {
  float topSpeed = 3.4f;        // m/s
  float lookahead = 3.0f;       // m ahead of the nearest point of the line
  float reach = 0;              // above 0: the look ahead either way, fixed
  float lookaheadPerSpeed = 0;  // more lookahead per m/s
  float decel = 0.9f;           // m/s^2 planned when slowing down
  float maxDrive = 0.7f;        // throttle at most
  float driveGain = 0.35f;      // throttle per m/s short of the target
  // Aimed-for speed at each point (m/s); empty: topSpeed everywhere.
  std::vector<float> speeds;
  bool stopAtEnd = true;  // false: drive on past the end
};

class RouteDriver {
 public:
  static constexpr float kWheelbase = 2.4f, kMaxSteer = 26.0f;
  static inline float kEndReach = 0.5f, kMinReach = 1.3f;

  RouteDriver(std::vector<Vector2> points, bool reverse, bool last, RouteTuning tuning = {})
      : points_(std::move(points)), reverse_(reverse), last_(last), t_(std::move(tuning)) {}

  // The command for this moment; `done` once the car stands at the line's end.
  Command Drive(CarController& car, bool& done) {
    const Vector3 p3 = car.transform().position();
    const Vector3 f3 = car.transform().rotation() * Vector3::forward();
    const Vector2 pos{p3.x, p3.z}, fwd = Vector2{f3.x, f3.z}.normalized();
    const float v = Vector3::Dot(car.rigidbody()->velocity(), f3);  // signed, m/s
    float along = 0;
    const float remaining = Remaining(pos, along);

    Command c;
    if (t_.stopAtEnd && (remaining < 0.05f || stopping_)) {
      stopping_ = true;
      c.handbrake = 1;
      done = std::fabs(v) < 0.02f && ++still_ > (last_ ? 150 : 20);
      return c;
    }
    const float speed = reverse_ ? -v : v;  // along the line's direction
    float look = t_.reach > 0 ? t_.reach
                              : (reverse_ ? 2.6f : t_.lookahead) +
                                    t_.lookaheadPerSpeed * std::max(0.0f, speed);
    // A shorter look ahead on the last metres lines the car up with the spot.
    if (last_ && !reverse_ && t_.stopAtEnd)
      look = Mathf::Clamp(remaining * kEndReach, kMinReach, look);
    const Vector2 target = PointAt(along + look);
    const Vector2 rear = pos - fwd * (kWheelbase * 0.5f);
    const Vector2 d = target - rear;
    const Vector2 right{fwd.y, -fwd.x};
    const float x = Vector2::Dot(d, right), z = Vector2::Dot(d, fwd);
    const float curvature = 2 * x / std::max(0.01f, x * x + z * z);
    const float steerDeg = std::atan(kWheelbase * curvature) * Mathf::Rad2Deg;
    c.steer = Quantize(Mathf::Clamp(steerDeg / kMaxSteer, -1.0f, 1.0f), 0.05f);

    const float top = reverse_ ? 2.2f : t_.topSpeed;
    float target_speed =
        std::min(top, t_.stopAtEnd ? std::sqrt(2 * t_.decel * remaining) + 0.25f : top);
    target_speed = std::min(target_speed, SpeedAhead(along));
    const float error = target_speed - speed;
    float drive = 0, slow = 0;
    if (error > 0)
      drive = Mathf::Clamp(0.12f + t_.driveGain * error, 0.0f, t_.maxDrive);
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
      // Past the last point reached, a later stretch wins ties, so a line
      // that comes back near itself is followed in order.
      if (dist < best - 1e-3f && total + t * len + 25.0f >= along_) {
        best = dist;
        at = total + t * len;
        nearest = i;
      }
      total += len;
    }
    // Past the end of the last segment counts as arrived.
    Vector2 a = points_[points_.size() - 2], b = points_.back();
    if (nearest + 2 == points_.size() && Vector2::Dot(pos - b, b - a) > 0) at = total;
    along_ = std::max(along_, at);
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
  // The fastest speed now from which every slower point ahead can still be
  // reached at its own speed.
  float SpeedAhead(float along) const {
    if (t_.speeds.size() != points_.size()) return 1e9f;
    float best = 1e9f, total = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
      if (i > 0) total += (points_[i] - points_[i - 1]).magnitude();
      const float ahead = total - along;
      if (ahead < -2.0f) continue;
      const float vi = t_.speeds[i];
      best = std::min(best, std::sqrt(vi * vi + 2 * t_.decel * std::max(0.0f, ahead)));
    }
    return best;
  }

  std::vector<Vector2> points_;
  bool reverse_, last_;
  RouteTuning t_;
  bool stopping_ = false;
  int still_ = 0;
  mutable float along_ = -1e9f;
};

// One replay step: the command from `at` seconds on.
inline nlohmann::json ReplayStep(double at, const Command& c) {
  // Two decimals name the same float the driver pressed.
  auto value = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
  nlohmann::json car = nlohmann::json::object();
  if (c.throttle) car["throttle"] = value(c.throttle);
  if (c.brake) car["brake"] = value(c.brake);
  if (c.steer) car["steer"] = value(c.steer);
  if (c.handbrake) car["handbrake"] = value(c.handbrake);
  return {{"at", std::round(at * 1e4) / 1e4}, {"car", car}};
}

// ---- what the course authoring tools share ------------------------------------------

// The levels to author: those named in ORV_LEVELS ("3 7"), else 1 to count.
inline std::vector<int> AuthorLevels(size_t count) {
  std::vector<int> levels;
  if (const char* only = std::getenv("ORV_LEVELS")) {
    std::istringstream in(only);
    for (int n; in >> n;) levels.push_back(n);
  } else {
    for (size_t i = 1; i <= count; ++i) levels.push_back(static_cast<int>(i));
  }
  return levels;
}

// A driver for a course's route of (x, z, speed) points at driving speeds.
inline RouteDriver CourseDriver(const std::vector<Vector3>& route, float decel, bool stopAtEnd) {
  RouteTuning tuning;
  std::vector<Vector2> points;
  for (const Vector3& p : route) {
    points.push_back({p.x, p.y});
    tuning.speeds.push_back(p.z);
    tuning.topSpeed = std::max(tuning.topSpeed, p.z);
  }
  tuning.lookahead = 3.5f;
  tuning.lookaheadPerSpeed = 0.3f;
  tuning.decel = decel;
  tuning.maxDrive = 1.0f;
  tuning.driveGain = 0.5f;
  tuning.stopAtEnd = stopAtEnd;
  return RouteDriver(points, false, true, tuning);
}

// Drives with `driver` from now until `over()` or `maxFrames`, looking
// again every `decisionFrames`: `press` holds a command, `frame` runs one
// frame of `dt`. Returns the replay steps (timed from now) and the frames run.
template <class Car, class Press, class Frame, class Over>
nlohmann::json RecordDrive(RouteDriver& driver, Car car, Press press, Frame frame, Over over,
                           double dt, int maxFrames, int decisionFrames, int& frames) {
  nlohmann::json steps = nlohmann::json::array();
  Command last{-1, -1, -1, -1}, c;
  bool done = false;
  for (frames = 0; !over() && frames < maxFrames; ++frames) {
    if (frames % decisionFrames == 0) c = driver.Drive(*car(), done);
    if (!(c == last)) {
      // Halfway between frames, so rounding never moves a step to a neighbour frame.
      steps.push_back(ReplayStep(frames == 0 ? 0.0 : (frames - 0.5) * dt, c));
      last = c;
    }
    press(c);
    frame();
  }
  return steps;
}

// Writes a won drive as a replay, one step a line, ending on the handbrake.
inline void WriteReplay(const std::string& path, nlohmann::json steps, double endAt) {
  steps.push_back(ReplayStep(endAt, Command{0, 0, 0, 1}));
  steps.back()["for"] = 2.0;
  std::ofstream out(path);
  out << "[\n";
  for (size_t i = 0; i < steps.size(); ++i)
    out << " " << steps[i].dump() << (i + 1 < steps.size() ? ",\n" : "\n");
  out << "]\n";
}

}  // namespace orv::gametest
