// The airport: two runways with their markings, a parallel taxiway and its
// links, the apron with parked airliners, the terminal with raised jet
// bridges over the airside road, three open hangars, the control tower, the
// landside car park, a perimeter road and the fence around it all. About
// 880 m east to west. The car starts on the airside road east of the terminal.
#include <cmath>
#include <vector>

#include "content/maps/free_roam_maps.h"
#include "content/maps/map_kit.h"

namespace orv {

namespace {

constexpr Color kGrass{0.42f, 0.58f, 0.30f, 1};
constexpr Color kGrassDry{0.55f, 0.60f, 0.34f, 1};
constexpr Color kRunway{0.22f, 0.23f, 0.25f, 1};
constexpr Color kTaxiway{0.30f, 0.31f, 0.33f, 1};
constexpr Color kApron{0.58f, 0.58f, 0.56f, 1};
constexpr Color kRoad{0.26f, 0.27f, 0.29f, 1};
constexpr Color kWhite{0.95f, 0.95f, 0.92f, 1};
constexpr Color kYellow{0.96f, 0.78f, 0.12f, 1};
constexpr Color kTerminal{0.80f, 0.82f, 0.84f, 1};
constexpr Color kGlass{0.22f, 0.38f, 0.52f, 1};
constexpr Color kRoof{0.42f, 0.45f, 0.48f, 1};
constexpr Color kHangar{0.72f, 0.74f, 0.70f, 1};
constexpr Color kHangarRoof{0.52f, 0.30f, 0.24f, 1};
constexpr Color kHangarDark{0.20f, 0.21f, 0.23f, 1};
constexpr Color kFence{0.55f, 0.57f, 0.58f, 1};
constexpr Color kPlane{0.93f, 0.94f, 0.95f, 1};
constexpr Color kTail[] = {
    {0.80f, 0.16f, 0.14f, 1}, {0.14f, 0.34f, 0.70f, 1}, {0.15f, 0.55f, 0.35f, 1}};
constexpr Color kEngine{0.62f, 0.64f, 0.67f, 1};
constexpr Color kTower{0.86f, 0.86f, 0.82f, 1};
constexpr Color kLamp{1.0f, 0.95f, 0.70f, 1};
constexpr Color kPole{0.30f, 0.31f, 0.33f, 1};
constexpr Color kRed{0.85f, 0.15f, 0.12f, 1};

// Surface tops step up a little so overlapping slabs never fight.
constexpr float kGrassTop = -0.02f;
constexpr float kApronTop = 0.02f;
constexpr float kRoadTop = 0.03f;
constexpr float kTaxiTop = 0.04f;
constexpr float kRunwayTop = 0.06f;

constexpr float kWest = -440, kEast = 440, kSouth = -330, kNorth = 330;

void Runway(MapKit& kit, float z, float x0, float x1, float width) {
  const float length = x1 - x0, cx = (x0 + x1) * 0.5f;
  kit.Slab({cx, z}, {length, width}, kRunwayTop, 0.1f, kRunway);
  const float y = kRunwayTop;
  // Edge lines, centre line, and at both ends the threshold bars and the
  // touchdown zone marks.
  kit.Stripe({x0 + 2, z - width * 0.5f + 1}, {x1 - 2, z - width * 0.5f + 1}, 0.9f, kWhite, y);
  kit.Stripe({x0 + 2, z + width * 0.5f - 1}, {x1 - 2, z + width * 0.5f - 1}, 0.9f, kWhite, y);
  kit.Dashes({x0 + 60, z}, {x1 - 60, z}, 0.9f, 30, 20, kWhite, y);
  for (int end = 0; end < 2; ++end) {
    const float dir = end == 0 ? 1.0f : -1.0f;
    const float edge = end == 0 ? x0 : x1;
    const int bars = static_cast<int>(width / 3.6f);
    for (int i = 0; i < bars; ++i) {
      const float bz = z - width * 0.5f + 2.5f +
                       static_cast<float>(i) * (width - 5) / static_cast<float>(bars - 1);
      if (std::fabs(bz - z) < 2) continue;
      kit.Stripe({edge + dir * 6, bz}, {edge + dir * 36, bz}, 1.6f, kWhite, y);
    }
    for (int k = 0; k < 3; ++k) {
      const float tx = edge + dir * (110 + 60.0f * static_cast<float>(k));
      for (float side : {-1.0f, 1.0f}) {
        const float tz = z + side * width * 0.22f;
        kit.Stripe({tx, tz - 1.8f}, {tx + dir * 22, tz - 1.8f}, 1.2f, kWhite, y);
        kit.Stripe({tx, tz + 1.8f}, {tx + dir * 22, tz + 1.8f}, 1.2f, kWhite, y);
      }
    }
    // Edge lights every 60 m.
    for (float lx = x0 + 10; lx < x1; lx += 60)
      for (float side : {-1.0f, 1.0f})
        kit.Box({lx, 0.25f, z + side * (width * 0.5f + 1.5f)}, {0.5f, 0.5f, 0.5f},
                end == 0 ? kLamp : kWhite, 0, 0.9f);
  }
}

void Taxiway(MapKit& kit, Vector2 from, Vector2 to, float width) {
  const Vector2 d = to - from;
  const float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
  kit.Slab((from + to) * 0.5f, {width, d.magnitude() + width}, kTaxiTop, 0.1f, kTaxiway, yaw);
  kit.Stripe(from, to, 0.5f, kYellow, kTaxiTop);
}

void Road(MapKit& kit, Vector2 from, Vector2 to, float width) {
  const Vector2 d = to - from;
  const float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
  kit.Slab((from + to) * 0.5f, {width, d.magnitude() + width}, kRoadTop, 0.1f, kRoad, yaw);
  kit.Dashes(from, to, 0.25f, 4, 5, kWhite, kRoadTop);
}

// An airliner from simple shapes: fuselage, nose and tail cones, wings,
// engines, fin and tailplane. Its nose points along +z turned by `yaw`.
void Plane(MapKit& kit, Vector2 at, float yaw, float scale, Color tail) {
  const Quaternion r = Quaternion::Euler(0, yaw, 0);
  auto P = [&](Vector3 local) {
    const Vector3 w = r * (local * scale);
    return Vector3{at.x + w.x, w.y, at.y + w.z};
  };
  const Quaternion along = r * Quaternion::Euler(90, 0, 0);
  const float s = scale;
  kit.Piece(MapKit::Cylinder(), kPlane, P({0, 4.2f, 0}), Vector3{4.2f, 17, 4.2f} * s, along, 0.5f);
  kit.Piece(MapKit::Cylinder(), kPlane, P({0, 4.0f, 18}), Vector3{3.4f, 1.6f, 3.4f} * s, along,
            0.5f);
  kit.Piece(MapKit::Cylinder(), kGlass, P({0, 4.6f, 19.2f}), Vector3{2.2f, 0.6f, 1.6f} * s, along,
            0.8f);
  kit.Piece(MapKit::Cylinder(), kPlane, P({0, 4.8f, -18.5f}), Vector3{2.6f, 2.2f, 2.6f} * s, along,
            0.5f);
  kit.Piece(MapKit::Cube(), tail, P({0, 4.45f, 0}), Vector3{4.25f, 0.45f, 30} * s, r, 0.4f);
  kit.Piece(MapKit::Cube(), kGlass, P({0, 5.2f, 2}), Vector3{4.3f, 0.35f, 26} * s, r, 0.8f);
  for (float side : {-1.0f, 1.0f}) {
    const Quaternion sweep = r * Quaternion::Euler(0, side * -18, 0);
    kit.Piece(MapKit::Cube(), kPlane, P({side * 9, 3.3f, -1}), Vector3{15, 0.5f, 5.5f} * s, sweep,
              0.4f);
    kit.Piece(MapKit::Cylinder(), kEngine, P({side * 7, 2.1f, 1.5f}), Vector3{2.0f, 2.0f, 2.0f} * s,
              along, 0.6f);
    kit.Piece(MapKit::Cube(), kPlane, P({side * 3.5f, 5.2f, -18}), Vector3{6, 0.3f, 2.6f} * s,
              sweep, 0.4f);
  }
  kit.Piece(MapKit::Cube(), tail, P({0, 8.5f, -18.5f}), Vector3{0.5f, 7, 4.2f} * s,
            r * Quaternion::Euler(-20, 0, 0), 0.4f);
  // Gear legs hold it up; the car can drive under the wings.
  for (Vector3 leg : {Vector3{0, 1, 14}, Vector3{-2.5f, 1, -1}, Vector3{2.5f, 1, -1}})
    kit.Piece(MapKit::Cube(), kEngine, P(leg), Vector3{0.5f, 2.0f, 0.5f} * s, r);
  kit.Solid(P({0, 4.2f, 0}), Vector3{4.2f, 4.2f, 40} * s, yaw);
  for (float side : {-1.0f, 1.0f}) kit.Solid(P({side * 7, 2.1f, 1.5f}), Vector3{2, 2, 4} * s, yaw);
}

// An open hangar: three walls and an arched roof, the door side facing -z.
void Hangar(MapKit& kit, Vector2 c, float w, float d, float h) {
  const float t = 0.8f;
  kit.SolidBox({c.x - w * 0.5f, h * 0.5f, c.y}, {t, h, d}, kHangar);
  kit.SolidBox({c.x + w * 0.5f, h * 0.5f, c.y}, {t, h, d}, kHangar);
  kit.SolidBox({c.x, h * 0.5f, c.y + d * 0.5f}, {w, h, t}, kHangar);
  kit.Box({c.x, h + 0.25f, c.y}, {w + 1, 0.5f, d + 1}, kHangarDark);
  kit.Piece(MapKit::Cylinder(), kHangarRoof, {c.x, h, c.y}, {w + 1, (d + 1) * 0.5f, w * 0.35f},
            Quaternion::Euler(90, 0, 0));
  // Lintel over the door and a number band.
  kit.Box({c.x, h - 1.2f, c.y - d * 0.5f}, {w, 2.4f, 0.6f}, kHangarDark);
  kit.Slab(c, {w, d}, kApronTop + 0.01f, 0.1f, kApron);
  kit.Stripe({c.x, c.y - d * 0.5f - 20}, {c.x, c.y + d * 0.3f}, 0.5f, kYellow, kApronTop + 0.01f);
}

void Terminal(MapKit& kit) {
  // Main hall: x -230..30, z 172..212; glass band, roof, and jet bridges that
  // reach over the airside road to the stands.
  kit.SolidBox({-100, 8, 192}, {260, 16, 40}, kTerminal);
  kit.Box({-100, 7, 171.6f}, {258, 6, 0.4f}, kGlass, 0, 0.8f);
  kit.Box({-100, 7, 212.4f}, {258, 6, 0.4f}, kGlass, 0, 0.8f);
  kit.Box({-100, 16.4f, 190}, {268, 0.8f, 48}, kRoof);
  kit.Box({-100, 2, 221}, {120, 0.5f, 14}, kRoof);  // landside canopy
  for (float x = -155; x <= -45; x += 22) kit.SolidBox({x, 1, 226}, {0.6f, 2, 0.6f}, kPole);
  for (float x = -200; x <= 20; x += 55) {
    kit.Box({x, 5.5f, 145}, {3.6f, 3, 54}, kTerminal);
    kit.Box({x, 5.5f, 118}, {5, 3.6f, 4}, kGlass, 0, 0.8f);
    kit.SolidBox({x, 2, 124}, {1.2f, 4, 1.2f}, kPole);
  }
  // Control tower west of the hall.
  kit.Piece(MapKit::Cylinder(), kTower, {-300, 17, 200}, {7, 17, 7});
  kit.Solid({-300, 17, 200}, {7, 34, 7});
  kit.Piece(MapKit::Cylinder(), kGlass, {-300, 36.5f, 200}, {12, 2.5f, 12}, {}, 0.8f);
  kit.Piece(MapKit::Cylinder(), kRoof, {-300, 39.5f, 200}, {13, 0.5f, 13});
  kit.Box({-300, 42, 200}, {0.3f, 4, 0.3f}, kRed);
}

void CarPark(MapKit& kit, MapLayout& layout) {
  // Landside: x -200..0, z 236..296, with rows of bays.
  kit.Slab({-100, 266}, {200, 60}, kRoadTop, 0.1f, kRoad);
  for (int row = 0; row < 2; ++row) {
    const float z = row == 0 ? 246.0f : 286.0f;
    for (int i = 0; i <= 30; ++i) {
      const float x = -190 + 3 * static_cast<float>(i);
      kit.Stripe({x, z - 6}, {x, z + 6}, 0.15f, kWhite, kRoadTop);
    }
  }
  for (float x = -180; x <= -20; x += 40) {
    kit.SolidBox({x, 4, 266}, {0.3f, 8, 0.3f}, kPole);
    kit.Box({x, 8.1f, 266}, {1.6f, 0.3f, 0.6f}, kLamp, 0, 0.9f);
  }
  GameObject* places = kit.Marker(nullptr, "CarPlaces", {});
  const float bays[][3] = {{-188.5f, 246, 0},   {-176.5f, 246, 180}, {-161.5f, 246, 0},
                           {-143.5f, 286, 180}, {-130.5f, 286, 0},   {-112.5f, 286, 180},
                           {-173.5f, 286, 0},   {-149.5f, 246, 180}};
  for (const auto& b : bays)
    layout.carPositions.emplace_back(kit.Marker(places, "Place", {b[0], 0.05f, b[1]}, b[2]));
}

void Fence(MapKit& kit) {
  auto side = [&](Vector2 a, Vector2 b) {
    const Vector2 d = b - a;
    const float len = d.magnitude(), yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
    const Vector2 mid = (a + b) * 0.5f;
    kit.Box({mid.x, 2.4f, mid.y}, {0.12f, 0.12f, len}, kFence, yaw);
    kit.Box({mid.x, 1.2f, mid.y}, {0.08f, 0.08f, len}, kFence, yaw);
    kit.Box({mid.x, 1.25f, mid.y}, {0.03f, 2.3f, len}, {0.62f, 0.66f, 0.66f, 1}, yaw);
    kit.Solid({mid.x, 1.5f, mid.y}, {0.5f, 3, len}, yaw);
    const int posts = static_cast<int>(len / 12);
    for (int i = 0; i <= posts; ++i) {
      const Vector2 p = a + d * (static_cast<float>(i) / static_cast<float>(posts));
      kit.Box({p.x, 1.3f, p.y}, {0.2f, 2.6f, 0.2f}, kPole);
    }
  };
  side({kWest, kSouth}, {kEast, kSouth});
  side({kEast, kSouth}, {kEast, kNorth});
  side({kEast, kNorth}, {kWest, kNorth});
  side({kWest, kNorth}, {kWest, kSouth});
}

void MoneySpots(MapKit& kit, MapLayout& layout) {
  // Over every part of the airport: runways, taxiways, apron, hangars,
  // under a wing, the car park, the perimeter road.
  const std::vector<Vector2> spots = {
      {-330, -110}, {-60, -110}, {240, -110}, {370, -258},  {-200, -258}, {60, -258},
      {-250, 0},    {120, 0},    {340, -55},  {-340, -180}, {-150, 70},   {-40, 95},
      {60, 60},     {220, 100},  {300, 105},  {250, 30},    {-120, 266},  {-60, 150},
      {-300, 150},  {400, 150},  {405, -300}, {-405, 280},  {-300, 240},  {0, 300},
  };
  layout.moneyPos = kit.MoneySpots(spots, 0);
}

}  // namespace

MapLayout BuildAirportMap(MapKit& kit) {
  MapLayout layout;
  layout.sky = {0.66f, 0.78f, 0.91f, 1};
  layout.fogStart = 160;
  layout.fogEnd = 560;

  // Ground: one collider for the whole field, grass beyond the fence too.
  kit.Ground({1400, 1200}, kGrassTop, kGrass);
  for (float x = -360; x <= 360; x += 180)
    kit.Slab({x, -185}, {150, 60}, kGrassTop + 0.005f, 0.1f, kGrassDry);

  Runway(kit, -110, -400, 400, 45);
  Runway(kit, -258, -360, 380, 36);
  Taxiway(kit, {-390, 0}, {390, 0}, 22);
  for (float x : {-340.0f, -100.0f, 150.0f, 340.0f}) Taxiway(kit, {x, -10}, {x, -100}, 20);
  Taxiway(kit, {-390, -10}, {-390, -250}, 20);
  Taxiway(kit, {390, -10}, {390, -250}, 20);
  for (float x : {-150.0f, 60.0f}) Taxiway(kit, {x, 10}, {x, 36}, 20);

  // Apron and its stands.
  kit.Slab({-60, 88}, {400, 104}, kApronTop, 0.1f, kApron);
  for (int i = 0; i < 5; ++i) {
    const float x = -200 + 55 * static_cast<float>(i);
    kit.Stripe({x, 40}, {x, 118}, 0.4f, kYellow, kApronTop);
    kit.Stripe({x - 18, 114}, {x + 18, 114}, 0.4f, kYellow, kApronTop);
  }
  Plane(kit, {-200, 88}, 180, 1.0f, kTail[0]);
  Plane(kit, {-90, 86}, 180, 1.0f, kTail[1]);
  Plane(kit, {20, 88}, 180, 0.9f, kTail[2]);
  Plane(kit, {-260, -30}, 90, 0.8f, kTail[1]);  // waiting on the taxiway link

  Terminal(kit);
  for (int i = 0; i < 3; ++i) Hangar(kit, {210 + 70 * static_cast<float>(i), 100}, 56, 48, 14);
  Plane(kit, {280, 104}, 180, 0.7f, kTail[0]);  // in the middle hangar

  // Roads: the airside road the car starts on, the perimeter road and the
  // link from the car park round to the hangars.
  Road(kit, {-420, 150}, {420, 150}, 12);
  Road(kit, {-420, -310}, {420, -310}, 10);
  Road(kit, {-420, -310}, {-420, 310}, 10);
  Road(kit, {420, -310}, {420, 310}, 10);
  Road(kit, {-420, 310}, {420, 310}, 10);
  Road(kit, {45, 266}, {45, 150}, 10);
  Road(kit, {0, 266}, {45, 266}, 10);
  Road(kit, {165, 150}, {165, 40}, 10);
  CarPark(kit, layout);

  // Apron floodlights.
  for (float x = -230; x <= 110; x += 85) {
    kit.SolidBox({x, 9, 134}, {0.5f, 18, 0.5f}, kPole);
    kit.Box({x, 18.2f, 133.5f}, {3, 0.6f, 1}, kLamp, 0, 0.9f);
  }
  // Low ramps by the hangars for a jump across the service apron.
  for (float x : {140.0f, 250.0f, 370.0f}) {
    kit.Piece(MapKit::Cube(), kYellow, {x, 0.68f, 22}, {8, 0.3f, 12}, Quaternion::Euler(-8, 0, 0));
    kit.SolidTilted({x, 0.68f, 22}, {8, 0.3f, 12}, 0, -8);
  }

  Fence(kit);
  MoneySpots(kit, layout);
  return layout;
}

}  // namespace orv
