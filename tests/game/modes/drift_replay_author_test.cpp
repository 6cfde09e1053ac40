// Authoring tool, not a check: drifts every drift level round the route in
// its track file with a simple drift driver in the real scene and physics,
// and writes what it pressed as the level's solution replay.
//   orv_game_tests --gtest_also_run_disabled_tests
//       --gtest_filter='DriftReplayAuthor.*'    (ORV_LEVELS="3 7" for some)
// The replays test then plays the files back on their own.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "content/drift_level_builder.h"
#include "game/modes/drift_fixture.h"
#include "game/modes/route_driver.h"
#include "platform/core/ops.h"

namespace orv::gametest {
namespace {

// Holds a slide round a route: it aims at a point a little ahead on the
// route, kicks the tail out with the handbrake, then trades throttle against
// the slide's angle while the steering keeps the car on the line.
class DriftDriver {
 public:
  DriftDriver(std::vector<Vector2> route, float slide) : route_(std::move(route)), slide_(slide) {}

  Command Drive(CarController& car, float t) {
    const Vector3 p3 = car.transform().position();
    const Vector3 f3 = car.transform().rotation() * Vector3::forward();
    const Vector2 pos{p3.x, p3.z}, fwd = Vector2{f3.x, f3.z}.normalized();
    const Vector2 right{fwd.y, -fwd.x};
    const float speed = car.speed;
    const float angle = car.driftAngle;

    const float along = Along(pos);
    const Vector2 target = PointAt(along + 7.0f);
    const Vector2 d = target - pos;
    // Signed bearing of the target, positive to the right.
    const float bearing = std::atan2(Vector2::Dot(d, right), Vector2::Dot(d, fwd));
    const float turn = bearing > 0 ? 1.0f : -1.0f;

    Command c;
    // Stuck against something: back off for a moment, then go again.
    const float dt = t - lastT_;
    lastT_ = t;
    stuck_ = speed < 4 && t > 3 && t - reversedAt_ > 2.5f ? stuck_ + dt : 0;
    if (stuck_ > 0.8f) {
      reversedAt_ = t;
      stuck_ = 0;
      sliding_ = false;
    }
    reverse_ = t - reversedAt_ < 1.4f;
    if (reverse_) {
      // With a gear selected the throttle drives either way.
      (car.semiAutomaticGear ? c.throttle : c.brake) = 0.6f;
      c.steer = -turn;
      return c;
    }
    if (speed < 28 && !sliding_) {
      // Build speed pointing along the line.
      c.throttle = 1;
      c.steer = Quantize(std::clamp(bearing * 2.0f, -1.0f, 1.0f), 0.05f);
      return c;
    }
    // The slide: positive when the tail is out on the turn's outside.
    const float slide = -turn * angle;
    if (!sliding_ || (slide < 0.12f && std::fabs(bearing) > 0.1f && t - kickedAt_ > 1.5f)) {
      sliding_ = true;
      kickedAt_ = t;
    }
    if (t - kickedAt_ < 0.35f) {
      c.handbrake = 1;
      c.throttle = 0.5f;
      c.steer = turn;
      return c;
    }
    if (slide > 1.05f) {  // spinning: catch it
      c.steer = -turn;
      c.throttle = 0.2f;
      return c;
    }
    float throttle = 0.55f + 1.3f * (slide_ - slide);
    if (speed < 16) throttle += 0.3f;
    if (speed > 36) throttle -= 0.08f * (speed - 36);
    c.throttle = Quantize(std::clamp(throttle, 0.0f, 1.0f), 0.1f);
    c.steer = Quantize(std::clamp(bearing * 1.6f, -1.0f, 1.0f), 0.1f);
    return c;
  }

 private:
  float Along(Vector2 pos) const {
    float best = 1e9f, total = 0, at = 0;
    for (size_t i = 0; i < route_.size(); ++i) {
      Vector2 a = route_[i], b = route_[(i + 1) % route_.size()], ab = b - a;
      float len = ab.magnitude();
      float u = Mathf::Clamp01(Vector2::Dot(pos - a, ab) / std::max(len * len, 1e-6f));
      float dist = (a + ab * u - pos).magnitude();
      // Stay near the last place on the route, so a crossing is not a shortcut.
      float s = total + u * len;
      float jump = std::fabs(s - last_);
      if (last_ >= 0) jump = std::min(jump, Length() - jump);
      float score = dist + (last_ >= 0 ? 0.3f * jump : 0);
      if (score < best) {
        best = score;
        at = s;
      }
      total += len;
    }
    last_ = at;
    return at;
  }
  float Length() const {
    float total = 0;
    for (size_t i = 0; i < route_.size(); ++i)
      total += (route_[(i + 1) % route_.size()] - route_[i]).magnitude();
    return total;
  }
  Vector2 PointAt(float s) const {
    const float length = Length();
    s = std::fmod(s, length);
    float total = 0;
    for (size_t i = 0; i < route_.size(); ++i) {
      Vector2 a = route_[i], b = route_[(i + 1) % route_.size()];
      float len = (b - a).magnitude();
      if (total + len >= s) return a + (b - a) * ((s - total) / std::max(len, 1e-6f));
      total += len;
    }
    return route_.front();
  }

  std::vector<Vector2> route_;
  float slide_;
  bool sliding_ = false;
  float kickedAt_ = -10;
  float reversedAt_ = -10, stuck_ = 0, lastT_ = 0;
  bool reverse_ = false;

 public:
  bool reversing() const { return reverse_; }
  mutable float last_ = -1;
};

double Stored(float v) { return std::round(static_cast<double>(v) * 100) / 100; }

// The command as the replay file will give it back (two decimals), so the
// car drives here exactly as it will when the file is played.
Command AsStored(Command c) {
  for (float* v : {&c.throttle, &c.brake, &c.steer, &c.handbrake}) *v = static_cast<float>(Stored(*v));
  return c;
}

class DriftReplayAuthor : public DriftTest {};

TEST_F(DriftReplayAuthor, DISABLED_DriftsEveryRouteAndWritesTheReplays) {
  LevelDataDrift catalogue = Catalogue();
  const std::vector<int> levels = AuthorLevels(catalogue.levels.size());
  const float slide = std::getenv("ORV_SLIDE") ? std::atof(std::getenv("ORV_SLIDE")) : 0.6f;
  const bool write = !std::getenv("ORV_DRY");
  constexpr int kDecisionFrames = 3;
  for (int level : levels) {
    SetUp();
    const LevelsDrift& entry = catalogue.levels[static_cast<size_t>(level - 1)];
    std::string error;
    auto track = DriftLevelBuilder::LoadTrack(entry.levelTemplate, &error);
    ASSERT_TRUE(track) << error;
    EnterLevel(level, level);
    DriftDriver driver(track->route, slide);
    nlohmann::json steps = nlohmann::json::array();
    Command last{-1, -1, -1, -1}, c;
    int frame = 0, hits = 0;
    bool wasHit = false;
    while (!Won() && !Lost() && frame < 60 * 300) {
      if (frame % kDecisionFrames == 0) {
        c = AsStored(driver.Drive(*car(), static_cast<float>(frame * kDt)));
        if (car()->semiAutomaticGear) {
          // The gear buttons choose the direction; the one that selects the
          // wanted gear goes into the replay.
          const bool back = driver.reversing();
          auto rightGear = [&] { return back ? car()->currentGear < 0 : car()->currentGear > 0; };
          for (const char* op : {"SetAutoGearState.Set_D", "SetAutoGearState.Set_R"}) {
            if (rightGear()) break;
            Ops::Call(op);
            if (rightGear())
              steps.push_back(
                  {{"at", frame == 0 ? 0.0 : std::round((frame - 0.5) * kDt * 1e4) / 1e4},
                   {"call", op}});
          }
        }
      }
      if (!(c == last)) {
        steps.push_back(ReplayStep(frame == 0 ? 0.0 : (frame - 0.5) * kDt, c));
        last = c;
      }
      held.Hold({c.throttle, c.brake, c.steer, c.handbrake, 0});
      Frames(1);
      ++frame;
      if (drift()->isCarHit && !wasHit) ++hits;
      wasHit = drift()->isCarHit;
      if (std::getenv("ORV_TRACE") && frame % 30 == 0) {
        Vector3 p = car()->transform().position();
        Vector3 up = car()->transform().rotation() * Vector3::up();
        std::printf("  t=%.1f (%.1f,%.1f) v=%.0f a=%.2f score=%d x%.1f up=%.2f gear=%d in=%.1f/%.1f/%.1f/%.1f\n",
                    frame * kDt, p.x, p.z, car()->speed, car()->driftAngle,
                    manager()->totalDriftScore, drift()->xMultiplier, up.y, car()->currentGear,
                    c.throttle, c.brake, c.steer, c.handbrake);
      }
    }
    std::printf("level %d (%s, %.0f s): %s score %d of %d, combo %d, %d hits\n", level,
                entry.levelTemplate.c_str(), entry.levelTime, Won() ? "WON" : "lost",
                manager()->totalDriftScore, manager()->targetScore, manager()->comboCount, hits);
    if (Won() && write) {
      steps.back()["for"] = 1.0;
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
