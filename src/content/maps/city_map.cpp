// The city: a 9 x 9 street grid 80 m apart (654 m across), raised pavements
// with kerbs around every block, blocks of buildings of varied heights that
// rise towards the centre, a park where the car starts, a roundabout at the
// central junction, a car park, a lot of ramps, and a wall around it all.
// The layout is the same on every visit (its own fixed seed).
#include <cmath>
#include <random>
#include <vector>

#include "content/maps/free_roam_maps.h"
#include "content/maps/map_kit.h"
#include "platform/render/primitive_meshes.h"

namespace orv {

namespace {

constexpr Color kAsphalt{0.25f, 0.26f, 0.28f, 1};
constexpr Color kPavement{0.66f, 0.65f, 0.62f, 1};
constexpr Color kKerb{0.48f, 0.48f, 0.47f, 1};
constexpr Color kWhite{0.94f, 0.94f, 0.91f, 1};
constexpr Color kYellow{0.95f, 0.78f, 0.15f, 1};
constexpr Color kGrass{0.38f, 0.60f, 0.30f, 1};
constexpr Color kGrassOut{0.44f, 0.58f, 0.32f, 1};
constexpr Color kPath{0.78f, 0.72f, 0.60f, 1};
constexpr Color kTrunk{0.40f, 0.28f, 0.18f, 1};
constexpr Color kLeaves[] = {
    {0.22f, 0.50f, 0.24f, 1}, {0.30f, 0.56f, 0.22f, 1}, {0.18f, 0.44f, 0.28f, 1}};
constexpr Color kWater{0.26f, 0.52f, 0.70f, 1};
constexpr Color kWall{0.70f, 0.62f, 0.52f, 1};
constexpr Color kPole{0.28f, 0.29f, 0.31f, 1};
constexpr Color kLamp{1.0f, 0.94f, 0.70f, 1};
constexpr Color kWindows{0.20f, 0.30f, 0.40f, 1};
constexpr Color kRoofTop{0.36f, 0.37f, 0.39f, 1};
constexpr Color kRamp{0.90f, 0.46f, 0.12f, 1};
constexpr Color kRampSide{0.30f, 0.31f, 0.34f, 1};
constexpr Color kFacades[] = {
    {0.86f, 0.80f, 0.70f, 1}, {0.78f, 0.56f, 0.46f, 1}, {0.70f, 0.74f, 0.78f, 1},
    {0.92f, 0.90f, 0.84f, 1}, {0.60f, 0.64f, 0.56f, 1}, {0.82f, 0.70f, 0.52f, 1},
    {0.56f, 0.60f, 0.68f, 1}, {0.74f, 0.48f, 0.40f, 1},
};

constexpr float kSpacing = 80, kHalfGrid = 320, kStreet = 14, kWalk = 4;
constexpr float kRoadTop = 0.0f, kWalkTop = 0.15f;
constexpr float kHalfBlock = (kSpacing - kStreet) * 0.5f;  // 33: block edge from its centre
constexpr float kCorner = 29;      // the roundabout's corners cut out of the central blocks
constexpr float kRoundabout = 10;  // island radius

std::shared_ptr<Mesh> Crown() {
  static std::shared_ptr<Mesh> m = PrimitiveMeshes::Sphere(8, 6, true);
  return m;
}

void Tree(MapKit& kit, Vector2 at, float size, int kind) {
  kit.Piece(MapKit::Cylinder(), kTrunk, {at.x, 1.4f * size, at.y},
            {0.45f * size, 1.4f * size, 0.45f * size});
  kit.Piece(Crown(), kLeaves[kind % 3], {at.x, 3.8f * size, at.y}, Vector3{3.6f, 3.2f, 3.6f} * size,
            {}, 0.05f);
  kit.Solid({at.x, 1.5f, at.y}, {0.6f, 3, 0.6f});
}

void Lamp(MapKit& kit, Vector2 at, float yaw) {
  const Quaternion r = Quaternion::Euler(0, yaw, 0);
  const Vector3 arm = r * Vector3{0, 0, 1.2f};
  kit.Box({at.x, kWalkTop + 3.5f, at.y}, {0.18f, 7, 0.18f}, kPole);
  kit.Box({at.x + arm.x, kWalkTop + 6.9f, at.y + arm.z}, {0.5f, 0.2f, 0.9f}, kLamp, yaw, 0.9f);
  kit.Solid({at.x, 3.5f, at.y}, {0.3f, 7, 0.3f});
}

// A raised pavement rectangle with its kerb; `solid` gives it a collider.
void Walk(MapKit& kit, float x0, float z0, float x1, float z1) {
  const Vector2 c{(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}, s{x1 - x0, z1 - z0};
  kit.Slab(c, s, kWalkTop, 0.3f, kPavement);
  kit.Slab(c, {s.x + 0.3f, s.y + 0.3f}, kWalkTop - 0.02f, 0.28f, kKerb);
  kit.Solid({c.x, kWalkTop - 0.15f, c.y}, {s.x, 0.3f, s.y}, 0, "Ground");
}

struct Block {
  int i, j;   // grid cell, 0..7
  Vector2 c;  // centre
  bool central() const { return std::fabs(c.x) < kSpacing && std::fabs(c.y) < kSpacing; }
  // The sign of the direction towards the centre of the city.
  Vector2 toOrigin() const { return {c.x > 0 ? -1.0f : 1.0f, c.y > 0 ? -1.0f : 1.0f}; }
};

// The building lots of a block: rectangles (x0, z0, x1, z1) inside its ring
// of pavement, with alleys between them.
std::vector<Vector4> Lots(const Block& b, std::mt19937& rng) {
  const float inner = kHalfBlock - kWalk;  // 29
  const int nx = 2 + static_cast<int>(rng() % 2), nz = 2 + static_cast<int>(rng() % 2);
  const float alley = 4;
  std::vector<Vector4> lots;
  const float wx = (2 * inner - alley * static_cast<float>(nx - 1)) / static_cast<float>(nx);
  const float wz = (2 * inner - alley * static_cast<float>(nz - 1)) / static_cast<float>(nz);
  for (int a = 0; a < nx; ++a)
    for (int k = 0; k < nz; ++k) {
      const float x0 = b.c.x - inner + static_cast<float>(a) * (wx + alley);
      const float z0 = b.c.y - inner + static_cast<float>(k) * (wz + alley);
      Vector4 lot{x0, z0, x0 + wx, z0 + wz};
      if (b.central()) {
        // Leave the corner by the roundabout open.
        const float nearX = b.c.x > 0 ? lot.x : -lot.z, nearZ = b.c.y > 0 ? lot.y : -lot.w;
        if (nearX < kCorner + 2 && nearZ < kCorner + 2) continue;
      }
      lots.push_back(lot);
    }
  return lots;
}

void Building(MapKit& kit, const Vector4& lot, float height, std::mt19937& rng) {
  const Vector2 c{(lot.x + lot.z) * 0.5f, (lot.y + lot.w) * 0.5f};
  const Vector2 s{lot.z - lot.x, lot.w - lot.y};
  const Color facade = kFacades[rng() % std::size(kFacades)];
  kit.SolidBox({c.x, kWalkTop + height * 0.5f, c.y}, {s.x, height, s.y}, facade);
  // Window bands, one per floor above the ground floor.
  for (float y = 4.5f; y + 1.6f < height; y += 3.4f)
    kit.Band({c.x, kWalkTop + y, c.y}, {s.x + 0.12f, 1.5f, s.y + 0.12f}, kWindows);
  // Shop front and roof.
  kit.Band({c.x, kWalkTop + 1.5f, c.y}, {s.x + 0.1f, 2.2f, s.y + 0.1f}, kWindows);
  kit.Box({c.x, kWalkTop + height + 0.25f, c.y}, {s.x + 0.6f, 0.5f, s.y + 0.6f}, kRoofTop);
  if (rng() % 3 == 0)
    kit.Box({c.x + s.x * 0.2f, kWalkTop + height + 1.5f, c.y - s.y * 0.15f},
            {s.x * 0.3f, 2.4f, s.y * 0.3f}, kRoofTop);
}

// The outline of a block's pavement: the whole block, or for the four blocks
// round the roundabout an L that leaves the corner by the centre open.
void BlockWalks(MapKit& kit, const Block& b) {
  const float h = kHalfBlock;
  if (!b.central()) {
    Walk(kit, b.c.x - h, b.c.y - h, b.c.x + h, b.c.y + h);
    return;
  }
  // Local frame: u grows away from the centre along x, v along z.
  const float sx = b.c.x > 0 ? 1.0f : -1.0f, sz = b.c.y > 0 ? 1.0f : -1.0f;
  auto rect = [&](float u0, float v0, float u1, float v1) {
    const float xa = sx * u0, xb = sx * u1, za = sz * v0, zb = sz * v1;
    Walk(kit, std::min(xa, xb), std::min(za, zb), std::max(xa, xb), std::max(za, zb));
  };
  rect(kCorner, 7, 73, 73);
  rect(7, kCorner, kCorner, 73);
}

void BuildingsBlock(MapKit& kit, const Block& b, std::mt19937& rng) {
  BlockWalks(kit, b);
  const float d = std::sqrt(b.c.x * b.c.x + b.c.y * b.c.y);
  const float tall = std::max(10.0f, 60.0f - d * 0.14f);  // towers in the middle
  for (const Vector4& lot : Lots(b, rng)) {
    const float h = 8 + static_cast<float>(rng() % 1000) / 1000.0f * (tall - 8);
    Building(kit, lot, std::round(h / 3.4f) * 3.4f + 1.2f, rng);
  }
  // Lamps on the pavement corners.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      if (!b.central() || sx != b.toOrigin().x || sz != b.toOrigin().y)
        Lamp(kit, {b.c.x + sx * (kHalfBlock - 1.2f), b.c.y + sz * (kHalfBlock - 1.2f)}, 0);
}

// Level with the road: the car starts here. Paths cross it, trees stand
// clear of the line the car leaves along, a pond in the far corner.
void Park(MapKit& kit, const Block& b) {
  const float h = kHalfBlock;
  if (b.central()) {
    // An L of lawn: the corner by the roundabout is road.
    const float sx = b.c.x > 0 ? 1.0f : -1.0f, sz = b.c.y > 0 ? 1.0f : -1.0f;
    const float mid = (kCorner + 73) * 0.5f, w = 73 - kCorner;
    kit.Slab({sx * 40, sz * mid}, {2 * h, w}, 0.02f, 0.1f, kGrass);
    kit.Slab({sx * mid, sz * (kCorner + 7) * 0.5f}, {w, kCorner - 7}, 0.02f, 0.1f, kGrass);
  } else {
    kit.Slab(b.c, {2 * h, 2 * h}, 0.02f, 0.1f, kGrass);
  }
  kit.Slab(b.c, {2 * h, 5}, 0.035f, 0.1f, kPath);
  kit.Slab(b.c, {5, 2 * h}, 0.035f, 0.1f, kPath);
  kit.Slab(b.c, {2 * h * 1.35f, 5}, 0.03f, 0.1f, kPath, 45);
  kit.Piece(MapKit::Cylinder(), kWater, {b.c.x + 18, 0.04f, b.c.y + 16}, {14, 0.04f, 10});
  kit.Piece(MapKit::Cylinder(), kKerb, {b.c.x, 0.3f, b.c.y}, {6, 0.3f, 6});
  kit.Piece(MapKit::Cylinder(), kWater, {b.c.x, 0.62f, b.c.y}, {5, 0.03f, 5});
  kit.Solid({b.c.x, 0.3f, b.c.y}, {5.6f, 0.6f, 5.6f});
  // The start line: from (20, -32) towards 140 degrees.
  const Vector2 start{20, -32}, dir{std::sin(140 * Mathf::Deg2Rad), std::cos(140 * Mathf::Deg2Rad)};
  int kind = 0;
  for (float x = -28; x <= 28; x += 9)
    for (float z = -28; z <= 28; z += 9) {
      const Vector2 p{b.c.x + x, b.c.y + z};
      const Vector2 rel = p - start;
      const float along = Vector2::Dot(rel, dir);
      const float off = std::fabs(rel.x * dir.y - rel.y * dir.x);
      if ((along > -8 && off < 9) || std::fabs(x) < 5 || std::fabs(z) < 5 || std::fabs(x - z) < 6 ||
          (x > 6 && z > 6))
        continue;
      const Vector2 towardCentre = b.toOrigin();
      if (b.central() && x * towardCentre.x > 9 && z * towardCentre.y > 9) continue;
      Tree(kit, p, 0.9f + 0.1f * static_cast<float>(kind % 3), kind);
      ++kind;
    }
}

void CarPark(MapKit& kit, const Block& b, MapLayout& layout) {
  const float h = kHalfBlock;
  kit.Slab(b.c, {2 * h, 2 * h}, 0.03f, 0.1f, {0.32f, 0.33f, 0.35f, 1});
  GameObject* places = kit.Marker(nullptr, "CarPlaces", {});
  for (int row = 0; row < 3; ++row) {
    const float z = b.c.y - 22 + 22 * static_cast<float>(row);
    for (int i = 0; i <= 16; ++i) {
      const float x = b.c.x - 24 + 3 * static_cast<float>(i);
      kit.Stripe({x, z - 5.5f}, {x, z + 5.5f}, 0.15f, kWhite, 0.03f);
    }
    kit.Stripe({b.c.x - 24, z}, {b.c.x + 24, z}, 0.15f, kWhite, 0.03f);
    for (int k : {1, 4, 7, 10, 13})
      if (layout.carPositions.size() < 10)
        layout.carPositions.emplace_back(kit.Marker(
            places, "Place",
            {b.c.x - 24 + 3 * static_cast<float>(k) + 1.5f, 0.05f, z + (k % 2 ? 2.8f : -2.8f)},
            k % 2 ? 0.0f : 180.0f));
  }
  for (float x : {-30.0f, 30.0f})
    for (float z : {-30.0f, 0.0f, 30.0f}) Lamp(kit, {b.c.x + x, b.c.y + z}, x > 0 ? -90.0f : 90.0f);
  // A low wall with the entrances left open.
  for (float side : {-1.0f, 1.0f}) {
    kit.SolidBox({b.c.x + side * (h - 0.3f), 0.45f, b.c.y - 18}, {0.5f, 0.9f, 30}, kWall);
    kit.SolidBox({b.c.x + side * (h - 0.3f), 0.45f, b.c.y + 22}, {0.5f, 0.9f, 22}, kWall);
  }
}

// Kickers of three sizes, a long launch ramp and a landing deck.
void RampLot(MapKit& kit, const Block& b) {
  const float h = kHalfBlock;
  kit.Slab(b.c, {2 * h, 2 * h}, 0.03f, 0.1f, {0.36f, 0.37f, 0.39f, 1});
  struct R {
    Vector2 at;
    float yaw, pitch, length, width;
  };
  const R ramps[] = {{{-18, -18}, 0, -10, 10, 6},
                     {{0, -18}, 0, -15, 10, 6},
                     {{18, -18}, 0, -20, 9, 6},
                     {{-14, 16}, 90, -12, 22, 8}};
  for (const R& r : ramps) {
    const Vector2 p = b.c + r.at;
    const float rise = std::sin(-r.pitch * Mathf::Deg2Rad) * r.length * 0.5f;
    const Vector3 centre{p.x, rise, p.y};
    const Quaternion q = Quaternion::Euler(r.pitch, r.yaw, 0);
    kit.Piece(MapKit::Cube(), kRamp, centre, {r.width, 0.3f, r.length}, q);
    kit.SolidTilted(centre, {r.width, 0.3f, r.length}, r.yaw, r.pitch);
    // A solid block under the top edge.
    const Vector3 top = centre + Quaternion::Euler(0, r.yaw, 0) * Vector3{0, 0, r.length * 0.45f};
    kit.SolidBox({top.x, rise, top.z}, {r.width, rise * 2, 1}, kRampSide, r.yaw);
  }
  // Landing deck beyond the launch ramp.
  kit.SolidBox({b.c.x + 14, 1.2f, b.c.y + 16}, {14, 2.4f, 10}, kRampSide);
  kit.Piece(MapKit::Cube(), kRamp, {b.c.x + 25, 1.2f, b.c.y + 16}, {10, 0.3f, 8.4f},
            Quaternion::Euler(17, 90, 0));
  kit.SolidTilted({b.c.x + 25, 1.2f, b.c.y + 16}, {10, 0.3f, 8.4f}, 90, 17);
}

void Roundabout(MapKit& kit) {
  kit.Piece(MapKit::Cylinder(), kKerb, {0, 0.15f, 0},
            {2 * kRoundabout + 0.6f, 0.15f, 2 * kRoundabout + 0.6f});
  kit.Piece(MapKit::Cylinder(), kGrass, {0, 0.17f, 0}, {2 * kRoundabout, 0.15f, 2 * kRoundabout});
  kit.Piece(MapKit::Cylinder(), kWall, {0, 3.5f, 0}, {2.2f, 3.5f, 2.2f});
  kit.Piece(MapKit::Cylinder(), kYellow, {0, 7.6f, 0}, {1.2f, 0.6f, 1.2f}, {}, 0.8f);
  for (float yaw : {0.0f, 45.0f})
    kit.Solid({0, 0.6f, 0}, {2 * kRoundabout * 0.92f, 1.2f, 2 * kRoundabout * 0.92f}, yaw);
  // The give-way ring painted round the island and the lane edge further out.
  for (int i = 0; i < 36; ++i) {
    const float a0 = static_cast<float>(i) * 10 * Mathf::Deg2Rad, a1 = a0 + 5 * Mathf::Deg2Rad;
    const float r = kCorner - 3;
    kit.Stripe({r * std::cos(a0), r * std::sin(a0)}, {r * std::cos(a1), r * std::sin(a1)}, 0.3f,
               kWhite);
  }
  for (int i = 0; i < 24; ++i) {
    const float a0 = static_cast<float>(i) * 15 * Mathf::Deg2Rad, a1 = a0 + 15 * Mathf::Deg2Rad;
    const float r = kRoundabout + 1.2f;
    kit.Stripe({r * std::cos(a0), r * std::sin(a0)}, {r * std::cos(a1), r * std::sin(a1)}, 0.2f,
               kYellow);
  }
}

void StreetMarkings(MapKit& kit) {
  const float g = kHalfGrid;
  for (float a = -g; a <= g; a += kSpacing) {
    for (float s = -g; s < g; s += kSpacing) {
      const float from = s + kStreet * 0.5f + 4, to = s + kSpacing - kStreet * 0.5f - 4;
      // Centre dashes along x and along z, stop lines and zebra crossings.
      if (std::fabs(a) > 1 || (std::fabs(s) > 1 && std::fabs(s + kSpacing) > 1)) {
        kit.Dashes({from, a}, {to, a}, 0.2f, 3, 4, kWhite);
        kit.Dashes({a, from}, {a, to}, 0.2f, 3, 4, kWhite);
      } else {
        const float f2 = std::fabs(s) < 1 ? kCorner : from, t2 = std::fabs(s) < 1 ? to : -kCorner;
        kit.Dashes({f2, a}, {t2, a}, 0.2f, 3, 4, kWhite);
        kit.Dashes({a, f2}, {a, t2}, 0.2f, 3, 4, kWhite);
      }
    }
  }
  for (float x = -g; x <= g; x += kSpacing)
    for (float z = -g; z <= g; z += kSpacing) {
      if (std::fabs(x) < 1 && std::fabs(z) < 1) continue;
      for (int k = 0; k < 5; ++k) {
        const float o = -4 + 2 * static_cast<float>(k);
        kit.Stripe({x + o, z - kStreet * 0.5f - 3.5f}, {x + o, z - kStreet * 0.5f - 0.5f}, 1.0f,
                   kWhite);
        kit.Stripe({x - kStreet * 0.5f - 3.5f, z + o}, {x - kStreet * 0.5f - 0.5f, z + o}, 1.0f,
                   kWhite);
      }
    }
}

void Boundary(MapKit& kit) {
  const float e = kHalfGrid + kStreet * 0.5f + 5;  // 332
  Walk(kit, -e, kHalfGrid + 7, e, e);
  Walk(kit, -e, -e, e, -kHalfGrid - 7);
  Walk(kit, -e, -kHalfGrid - 7, -kHalfGrid - 7, kHalfGrid + 7);
  Walk(kit, kHalfGrid + 7, -kHalfGrid - 7, e, kHalfGrid + 7);
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side < 2;
    const float at = (side % 2 ? -1.0f : 1.0f) * (e + 0.6f);
    const Vector3 centre = alongX ? Vector3{0, 1.6f, at} : Vector3{at, 1.6f, 0};
    const Vector3 size =
        alongX ? Vector3{2 * e + 2.4f, 3.2f, 1.2f} : Vector3{1.2f, 3.2f, 2 * e + 2.4f};
    kit.SolidBox(centre, size, kWall);
  }
  for (float a = -kHalfGrid + 40; a < kHalfGrid; a += kSpacing)
    for (float sgn : {-1.0f, 1.0f}) {
      Tree(kit, {a, sgn * (e - 2)}, 1.1f, static_cast<int>(a) & 3);
      Tree(kit, {sgn * (e - 2), a}, 1.1f, static_cast<int>(a + 1) & 3);
    }
}

void MoneySpots(MapKit& kit, MapLayout& layout) {
  // Three lie on the line the car starts along.
  const std::vector<Vector2> spots = {
      {36, -51},  {0, -150},   {80, 120},  {-160, 40},  {160, -240},  {-240, -160},
      {240, 240}, {-320, 0},   {320, -80}, {0, 320},    {-80, -320},  {200, -104},
      {53, -72},  {-106, -50}, {120, 0},   {-240, 200}, {16, 16},     {-16, -16},
      {280, 80},  {-200, 280}, {60, -80},  {160, 160},  {-280, -320}, {40, 240},
  };
  layout.moneyPos = kit.MoneySpots(spots, 0.15f);
}

}  // namespace

MapLayout BuildCityMap(MapKit& kit) {
  MapLayout layout;
  layout.sky = {0.70f, 0.78f, 0.88f, 1};
  layout.fogStart = 110;
  layout.fogEnd = 420;

  kit.Ground({1200, 1200}, -0.03f, kGrassOut);
  const float e = kHalfGrid + kStreet * 0.5f + 5;
  kit.Slab({0, 0}, {2 * e, 2 * e}, kRoadTop, 0.1f, kAsphalt);

  std::mt19937 rng(20);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      Block b{i,
              j,
              {-kHalfGrid + kSpacing * (static_cast<float>(i) + 0.5f),
               -kHalfGrid + kSpacing * (static_cast<float>(j) + 0.5f)}};
      if (b.c.x == 40 && b.c.y == -40)
        Park(kit, b);
      else if (b.c.x == -120 && b.c.y == -40)
        CarPark(kit, b, layout);
      else if (b.c.x == 200 && b.c.y == -120)
        RampLot(kit, b);
      else if (b.c.x == -200 && b.c.y == 200) {
        Park(kit, b);
      } else
        BuildingsBlock(kit, b, rng);
    }
  Roundabout(kit);
  StreetMarkings(kit);
  Boundary(kit);
  MoneySpots(kit, layout);
  return layout;
}

}  // namespace orv
