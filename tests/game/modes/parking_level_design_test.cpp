// The parking levels as a course: each asks more of the driver than the one
// before, and none is another level again or its mirror image. What a level
// asks is read from the route its solution replay was driven along: turning,
// reversing, changes of direction, the tightest squeeze past an obstacle and
// the distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "content/level_builder.h"
#include "game/modes/parking_fixture.h"

namespace orv::gametest {
namespace {

constexpr float kCarHalfWidth = 0.85f;

struct Box {
  Vector2 at;
  float yaw, width, length;
};

Box Footprint(const ParkingLevelFile::Obstacle& o) {
  if (o.type == "cone") return {o.at, 0, 0.46f, 0.46f};
  if (o.type == "barrier") return {o.at, o.yaw, o.length, 0.3f};
  if (o.type == "wall") return {o.at, o.yaw, o.length, o.thickness};
  return {o.at, o.yaw, 1.78f, 4.1f};  // a parked car
}

float Distance(Vector2 p, const Box& b) {
  const float c = std::cos(b.yaw * Mathf::Deg2Rad), s = std::sin(b.yaw * Mathf::Deg2Rad);
  const Vector2 d = p - b.at;
  const float x = d.x * c - d.y * s, z = d.x * s + d.y * c;
  const float ex = std::max(std::fabs(x) - b.width * 0.5f, 0.0f);
  const float ez = std::max(std::fabs(z) - b.length * 0.5f, 0.0f);
  return std::sqrt(ex * ex + ez * ez);
}

// Turning in 45-degree units, reversing in 8-metre units, 1.5 for every leg
// after the first, 3 per metre of clearance under 1.2 m, distance in 20 m.
float Demand(const ParkingLevelFile& level) {
  std::vector<Box> boxes;
  for (const auto& o : level.obstacles) boxes.push_back(Footprint(o));
  float turning = 0, reversing = 0, length = 0, clearance = 1e9f;
  bool haveHeading = false, lastReverse = false;
  float heading = 0;
  for (const auto& leg : level.route) {
    for (size_t i = 0; i + 1 < leg.points.size(); ++i) {
      const Vector2 a = leg.points[i], b = leg.points[i + 1];
      const float segment = (b - a).magnitude();
      length += segment;
      if (leg.reverse) reversing += segment;
      const float h = std::atan2(b.x - a.x, b.y - a.y) * Mathf::Rad2Deg;
      if (haveHeading && lastReverse == leg.reverse) {
        float turn = std::fmod(h - heading + 540.0f, 360.0f) - 180.0f;
        turning += std::fabs(turn);
      }
      heading = h;
      haveHeading = true;
      lastReverse = leg.reverse;
      const int steps = std::max(1, static_cast<int>(segment * 4));
      for (int k = 0; k <= steps; ++k) {
        const Vector2 p = Vector2::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps));
        for (const Box& box : boxes)
          clearance = std::min(clearance, Distance(p, box) - kCarHalfWidth);
      }
    }
  }
  return turning / 45 + reversing / 8 + 1.5f * static_cast<float>(level.route.size() - 1) +
         std::max(0.0f, 1.2f - clearance) * 3 + length / 20;
}

// A level's obstacles and spot as a set of rounded places, plain or mirrored.
std::set<std::tuple<std::string, int, int>> Layout(const ParkingLevelFile& level, bool mirrored) {
  std::set<std::tuple<std::string, int, int>> out;
  auto add = [&](const std::string& what, Vector2 at) {
    const float x = mirrored ? -at.x : at.x;
    out.insert(
        {what, static_cast<int>(std::lround(x * 10)), static_cast<int>(std::lround(at.y * 10))});
  };
  for (const auto& o : level.obstacles) add(o.type, o.at);
  add("spot", level.spot.at);
  return out;
}

std::vector<ParkingLevelFile> CourseLevels() {
  std::vector<ParkingLevelFile> out;
  std::string error;
  auto catalogue =
      LevelData::LoadFile(std::string(ORV_SOURCE_DIR) + "/" + kParkingCatalogue, &error);
  EXPECT_TRUE(catalogue) << error;
  if (!catalogue) return out;
  for (const orv::Levels& entry : catalogue->levels) {
    auto level = LevelBuilder::LoadFile(
        std::string(ORV_SOURCE_DIR) + "/assets/data/levels/" + entry.levelTemplate + ".json",
        &error);
    EXPECT_TRUE(level) << error;
    if (level) out.push_back(*level);
  }
  return out;
}

TEST(ParkingCourse, EveryLevelAsksMoreThanTheOneBefore) {
  const auto levels = CourseLevels();
  ASSERT_GE(levels.size(), 20u);
  for (size_t i = 1; i < levels.size(); ++i)
    EXPECT_GT(Demand(levels[i]), Demand(levels[i - 1]))
        << "level " << i + 1 << " (" << levels[i].name << ") asks no more than level " << i << " ("
        << levels[i - 1].name << ")";
}

TEST(ParkingCourse, NoLevelRepeatsOrMirrorsAnother) {
  const auto levels = CourseLevels();
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b) {
      EXPECT_NE(Layout(levels[a], false), Layout(levels[b], false))
          << levels[a].name << " and " << levels[b].name << " are the same level";
      EXPECT_NE(Layout(levels[a], true), Layout(levels[b], false))
          << levels[b].name << " mirrors " << levels[a].name;
    }
}

}  // namespace
}  // namespace orv::gametest
