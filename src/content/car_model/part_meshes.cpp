#include "content/car_model/part_meshes.h"

#include <cmath>

#include "content/car_model/body_shape.h"
#include "content/car_model/car_pieces.h"
#include "content/car_model/mesh_builder.h"
#include "garage/car_materials.h"
#include "platform/render/texture2d.h"

namespace orv::car_model {

namespace {

using BS = BodyShape;
constexpr int kSeg = 20;

struct RimLook {
  int spokes = 5;
  float width = 0.05f;
  float twist = 0;      // blade angle about the spoke (turbine)
  float pair = 0;       // split spokes: half the angle between a pair
  float faceX = 0.06f;  // depth of the spokes (deep dish sits further in)
  bool hubcap = false, vents = false, dish = false;
  Color color{0.75f, 0.76f, 0.78f};
  float metallic = 0.8f, gloss = 0.75f;
};

RimLook LookOf(RimStyle s) {
  RimLook l;
  switch (s) {
    case RimStyle::Stock:
      l.hubcap = true;
      l.spokes = 0;
      l.color = {0.7f, 0.71f, 0.72f};
      l.metallic = 0.3f;
      break;
    case RimStyle::SteelVented:
      l.vents = true;
      l.spokes = 0;
      l.color = {0.1f, 0.1f, 0.11f};
      l.metallic = 0.2f;
      l.gloss = 0.5f;
      break;
    case RimStyle::FiveSpoke:
      l.spokes = 5;
      l.width = 0.06f;
      break;
    case RimStyle::Mesh:
      l.spokes = 16;
      l.width = 0.014f;
      l.twist = 0;
      l.pair = 4.5f;
      l.color = {0.82f, 0.82f, 0.8f};
      break;
    case RimStyle::SixSpoke:
      l.spokes = 6;
      l.width = 0.04f;
      l.color = {0.28f, 0.3f, 0.33f};
      break;
    case RimStyle::DeepDish:
      l.spokes = 4;
      l.width = 0.035f;
      l.dish = true;
      l.faceX = 0.02f;
      l.color = {0.12f, 0.12f, 0.13f};
      l.metallic = 0.3f;
      break;
    case RimStyle::TurbineFan:
      l.spokes = 12;
      l.width = 0.04f;
      l.twist = 40;
      l.color = {0.92f, 0.92f, 0.9f};
      l.metallic = 0.1f;
      l.gloss = 0.6f;
      break;
    case RimStyle::SplitSpoke:
      l.spokes = 5;
      l.width = 0.024f;
      l.pair = 8;
      l.color = {0.78f, 0.6f, 0.24f};
      l.metallic = 0.9f;
      break;
  }
  return l;
}

std::shared_ptr<Material> RimMaterial(const RimLook& l, int style) {
  static std::shared_ptr<Material> cache[8];
  auto& m = cache[style];
  if (!m) {
    m = Material::Create("Standard");
    m->name = "CarRim" + std::to_string(style);
    m->SetColor(l.color);
    m->SetFloat("_Metallic", l.metallic);
    m->SetFloat("_Glossiness", l.gloss);
  }
  return m;
}

void Spoke(MeshBuilder& b, int sub, float angleDeg, float x, float r0, float r1, float width,
           float twist) {
  const Quaternion rot = Quaternion::AngleAxis(angleDeg, Vector3::right()) *
                         Quaternion::AngleAxis(twist, Vector3::up());
  const float mid = (r0 + r1) * 0.5f;
  b.Box(sub,
        Vector3{x, 0, 0} + Quaternion::AngleAxis(angleDeg, Vector3::right()) * Vector3{0, mid, 0},
        {0.022f, r1 - r0, width}, rot);
}

std::shared_ptr<Texture2D> CarbonWeave() {
  static std::shared_ptr<Texture2D> tex = [] {
    auto t = Texture2D::Create(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool weave = ((x / 4) + (y / 4)) % 2 == 0;
        const float shade = weave ? 0.22f + 0.03f * static_cast<float>(x % 4)
                                  : 0.1f + 0.03f * static_cast<float>(y % 4);
        t->SetPixel(x, y, Color(shade, shade, shade * 1.05f));
      }
    t->Apply();
    return t;
  }();
  return tex;
}

GameObject* Root(GameObject* parent, const char* name) { return GameObject::Create(name, parent); }

}  // namespace

GameObject* BuildWheel(GameObject* parent, const char* name, RimStyle style) {
  const RimLook l = LookOf(style);
  GameObject* root = Root(parent, name);
  MeshBuilder b(4);  // tyre, rim, dark, chrome
  // Tyre: tread, shoulders and side walls.
  b.Ring(0, 0.3f, -0.075f, 0.3f, 0.075f, kSeg, {1, 0});
  for (float s : {1.0f, -1.0f}) {
    b.Ring(0, 0.3f, 0.075f * s, 0.287f, 0.097f * s, kSeg, {1, s});
    b.Ring(0, 0.287f, 0.097f * s, 0.205f, 0.1f * s, kSeg, {0, s});
  }
  // Barrel and the dark back the face stands against.
  b.Ring(2, 0.2f, 0.09f, 0.2f, -0.06f, kSeg, {-1, 0});
  b.Ring(2, 0.0f, -0.02f, 0.2f, -0.02f, kSeg, {0, 1});
  // Lip.
  const float lipIn = l.dish ? 0.13f : 0.183f;
  b.Ring(l.dish ? 3 : 1, lipIn, 0.093f, 0.206f, 0.093f, kSeg, {0, 1});
  if (l.dish) b.Ring(3, lipIn, 0.093f, lipIn - 0.01f, 0.03f, kSeg, {-1, 1});
  // Hub and nuts.
  b.Cylinder(1, {l.faceX + 0.012f, 0, 0}, Vector3::right(), 0.055f, 0.03f, 12);
  for (int i = 0; i < 4; ++i) {
    const float a = (45.0f + 90.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
    b.Cylinder(3, {l.faceX + 0.03f, 0.035f * std::cos(a), 0.035f * std::sin(a)}, Vector3::right(),
               0.009f, 0.02f, 6);
  }
  if (l.hubcap) {
    b.Ring(1, 0.05f, 0.085f, 0.178f, 0.075f, kSeg, {0, 1});
    for (int i = 0; i < 10; ++i) {
      const float a = 36.0f * static_cast<float>(i);
      b.Box(2,
            Vector3{0.082f, 0, 0} +
                Quaternion::AngleAxis(a, Vector3::right()) * Vector3{0, 0.135f, 0},
            {0.008f, 0.05f, 0.018f}, Quaternion::AngleAxis(a, Vector3::right()));
    }
  }
  if (l.vents) {
    b.Ring(1, 0.05f, 0.07f, 0.185f, 0.06f, kSeg, {0, 1});
    for (int i = 0; i < 6; ++i) {
      const float a = (60.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
      b.Cylinder(2, {0.072f, 0.125f * std::cos(a), 0.125f * std::sin(a)}, Vector3::right(), 0.03f,
                 0.006f, 10);
    }
  }
  for (int i = 0; i < l.spokes; ++i) {
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(l.spokes);
    if (l.pair > 0) {
      Spoke(b, 1, a - l.pair, l.faceX, 0.05f, 0.19f, l.width, 0);
      Spoke(b, 1, a + l.pair, l.faceX, 0.05f, 0.19f, l.width, 0);
    } else {
      Spoke(b, 1, a, l.faceX, 0.05f, l.dish ? 0.14f : 0.19f, l.width, l.twist);
    }
  }
  MeshChild(root, "Wheel", b.Build(name),
            {CarMaterials::Rubber(), RimMaterial(l, static_cast<int>(style)),
             Lit("CarWheelDark", Color(0.07f, 0.07f, 0.075f), 0.3f), CarMaterials::Chrome()});
  return root;
}

GameObject* BuildSpoiler(GameObject* parent, const char* name, SpoilerStyle style) {
  GameObject* root = Root(parent, name);
  MeshBuilder b(2);  // paint, dark
  switch (style) {
    case SpoilerStyle::Stock:
      b.Box(0, {0, 0.012f, -0.01f}, {1.2f, 0.022f, 0.05f}, Quaternion::Euler(12, 0, 0));
      break;
    case SpoilerStyle::Ducktail:
      b.Box(0, {0, 0.035f, -0.0f}, {1.48f, 0.03f, 0.2f}, Quaternion::Euler(20, 0, 0));
      b.Box(0, {0, 0.012f, 0.05f}, {1.48f, 0.03f, 0.12f});
      break;
    case SpoilerStyle::Lip:
      b.Box(1, {0, 0.018f, -0.02f}, {1.5f, 0.02f, 0.09f}, Quaternion::Euler(14, 0, 0));
      break;
    case SpoilerStyle::LowWing:
      for (float x : {-0.5f, 0.5f}) b.Box(1, {x, 0.05f, 0.0f}, {0.04f, 0.1f, 0.07f});
      b.Box(0, {0, 0.11f, -0.01f}, {1.42f, 0.025f, 0.18f}, Quaternion::Euler(7, 0, 0));
      break;
    case SpoilerStyle::Rally:
      for (float x : {-0.55f, 0.55f}) b.Box(1, {x, 0.1f, 0.0f}, {0.04f, 0.2f, 0.08f});
      b.Box(0, {0, 0.21f, -0.02f}, {1.56f, 0.03f, 0.25f}, Quaternion::Euler(9, 0, 0));
      for (float x : {-0.79f, 0.79f}) b.Box(0, {x, 0.2f, -0.02f}, {0.02f, 0.13f, 0.28f});
      break;
    case SpoilerStyle::HighWing:
      for (float x : {-0.5f, 0.5f})
        b.Box(1, {x, 0.18f, 0.02f}, {0.035f, 0.36f, 0.07f}, Quaternion::Euler(-8, 0, 0));
      b.Box(0, {0, 0.37f, -0.03f}, {1.66f, 0.035f, 0.27f}, Quaternion::Euler(10, 0, 0));
      b.Box(1, {0, 0.395f, -0.16f}, {1.6f, 0.04f, 0.012f});
      for (float x : {-0.84f, 0.84f}) b.Box(1, {x, 0.36f, -0.03f}, {0.018f, 0.17f, 0.32f});
      break;
  }
  MeshChild(root, "Mesh", b.Build(name), {CarMaterials::Paint(), CarMaterials::Body()});
  return root;
}

GameObject* BuildHood(GameObject* parent, const char* name, HoodStyle style) {
  GameObject* root = Root(parent, name);
  if (style == HoodStyle::Stock) return root;  // the body's own bonnet
  const float slope = std::atan2(BS::Top(1.0f) - BS::Top(2.1f), 1.1f) * Mathf::Rad2Deg;
  const Quaternion lie = Quaternion::Euler(slope, 0, 0);
  if (style == HoodStyle::Scoop) {
    MeshBuilder b(2);
    const float z = 1.42f;
    b.Box(0, {0, BS::Top(z) + 0.035f, z}, {0.52f, 0.07f, 0.5f}, lie);
    b.Box(0, {0, BS::Top(z + 0.2f) + 0.018f, z + 0.27f}, {0.52f, 0.035f, 0.08f}, lie);
    b.Box(1, {0, BS::Top(z + 0.25f) + 0.045f, z + 0.251f}, {0.44f, 0.035f, 0.01f}, lie);
    MeshChild(root, "Scoop", b.Build(name), {CarMaterials::Paint(), CarMaterials::Rubber()});
  } else if (style == HoodStyle::Vented) {
    MeshBuilder b(1);
    for (float x : {-0.36f, 0.36f})
      for (int i = 0; i < 6; ++i) {
        const float z = 1.2f + 0.06f * static_cast<float>(i);
        b.Box(0, {x, BS::Top(z) + 0.012f, z}, {0.24f, 0.014f, 0.035f},
              lie * Quaternion::Euler(-25, 0, 0));
      }
    MeshChild(root, "Louvres", b.Build(name), {CarMaterials::Body()});
  } else {
    MeshBuilder b(1);
    const float zs[] = {1.02f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.07f};
    for (size_t i = 0; i + 1 < std::size(zs); ++i)
      for (bool left : {false, true})
        for (int k = 3; k < 6; ++k) {
          auto p = [&](float z, int kk) {
            Vector3 v = BS::Point(z, kk) + Vector3{0, 0.006f, 0};
            if (left) v.x = -v.x;
            return v;
          };
          const float za = zs[i], zb = zs[i + 1];
          auto uv = [&](Vector3 v) { return Vector2{v.x * 3, v.z * 3}; };
          const Vector3 a = p(za, k), bb = p(za, k + 1), c = p(zb, k + 1), d = p(zb, k);
          b.Quad(0, a, bb, c, d, {0, 0.3f, (za + zb) * 0.5f}, uv(a), uv(bb), uv(c), uv(d));
        }
    auto carbon = Lit("CarCarbon", Color(1, 1, 1), 0.85f, 0.2f);
    carbon->SetMainTexture(CarbonWeave());
    MeshChild(root, "Carbon", b.Build(name), {carbon});
    MeshBuilder pins(1);
    for (float x : {-0.5f, 0.5f})
      pins.Cylinder(0, {x, BS::Top(1.95f) + 0.012f, 1.95f}, Vector3::up(), 0.02f, 0.015f, 10);
    MeshChild(root, "Pins", pins.Build("CarHoodPins"), {CarMaterials::Chrome()});
  }
  return root;
}

GameObject* BuildExhaust(GameObject* parent, const char* name, ExhaustStyle style) {
  GameObject* root = Root(parent, name);
  MeshBuilder b(2);  // tip, hole
  auto pipe = [&](Vector3 at, Vector3 axis, float r, float len) {
    b.Cylinder(0, at, axis, r, len, 14);
    b.Cylinder(1, at + axis.normalized() * (len * 0.5f + 0.001f), axis, r * 0.72f, 0.004f, 14);
  };
  switch (style) {
    case ExhaustStyle::Stock:
      pipe({0, -0.01f, -0.03f}, Vector3{0, -0.15f, -1}.normalized() * 1.0f, 0.026f, 0.2f);
      break;
    case ExhaustStyle::Twin:
      for (float x : {-0.06f, 0.06f}) pipe({x, 0, -0.04f}, Vector3::back(), 0.034f, 0.2f);
      break;
    case ExhaustStyle::SideExit:
      pipe({0.36f, -0.02f, 1.32f}, Vector3::right(), 0.036f, 0.16f);
      break;
    case ExhaustStyle::Racing:
      pipe({0, 0.01f, -0.05f}, Vector3::back(), 0.058f, 0.22f);
      break;
  }
  const bool chrome = style != ExhaustStyle::Stock;
  MeshChild(root, "Pipe", b.Build(name),
            {chrome ? CarMaterials::Chrome() : Lit("CarPipe", Color(0.3f, 0.3f, 0.31f), 0.4f, 0.5f),
             Lit("CarPipeHole", Color(0.02f, 0.02f, 0.02f), 0.0f)});
  return root;
}

GameObject* BuildGrill(GameObject* parent, const char* name, int shape, bool painted) {
  GameObject* root = Root(parent, name);
  GrillShape(root, shape, painted ? CarMaterials::Paint() : CarMaterials::Body());
  return root;
}

}  // namespace orv::car_model
