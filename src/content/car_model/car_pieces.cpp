#include "content/car_model/car_pieces.h"

#include <cmath>
#include <map>
#include <string>

#include "content/car_model/body_shape.h"
#include "content/car_model/dashboard_model.h"
#include "garage/car_materials.h"
#include "garage/car_plate.h"
#include "garage/car_text.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv::car_model {

namespace {

using BS = BodyShape;

// A box seen from inside: faces turned towards its centre.
void InnerBox(MeshBuilder& b, int sub, Vector3 lo, Vector3 hi, bool withTop) {
  const Vector3 c = (lo + hi) * 0.5f;
  auto q = [&](Vector3 a, Vector3 bb, Vector3 cc, Vector3 d, Vector3 normalIn) {
    b.Quad(sub, a, bb, cc, d, c - normalIn * 100.0f);
  };
  q({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, 1, 0});
  q({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {1, 0, 0});
  q({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {-1, 0, 0});
  q({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, 1});
  q({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, -1});
  if (withTop)
    q({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, -1, 0});
}

GameObject* Boxes(GameObject* parent, const char* name,
                  std::initializer_list<std::pair<Vector3, Vector3>> boxes,
                  const std::shared_ptr<Material>& m, Vector3 offset = {}) {
  MeshBuilder b(1);
  for (auto [at, size] : boxes) b.Box(0, at + offset, size);
  return MeshChild(parent, name, b.Build(name), {m});
}

}  // namespace

GameObject* MeshChild(GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                      std::vector<std::shared_ptr<Material>> materials, Vector3 at) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->materials = std::move(materials);
  return go;
}

std::shared_ptr<Material> Lit(const char* name, Color c, float gloss, float metallic) {
  static std::map<std::string, std::shared_ptr<Material>> cache;
  auto& m = cache[name];
  if (!m) {
    m = Material::Create("Standard");
    m->name = name;
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
    m->SetFloat("_Metallic", metallic);
  }
  return m;
}

std::shared_ptr<Material> Glow(const char* name, Color c) {
  static std::map<std::string, std::shared_ptr<Material>> cache;
  auto& m = cache[name];
  if (!m) {
    m = Material::Create("Unlit/Color");
    m->name = name;
    m->SetColor(c);
  }
  return m;
}

const std::shared_ptr<Material>& InteriorMaterial() {
  static const std::shared_ptr<Material> m = Lit("CarInterior", Color(0.16f, 0.15f, 0.15f), 0.1f);
  return m;
}

void AddDoorDetails(GameObject* door, Vector3 hinge, bool left) {
  const float s = left ? -1.0f : 1.0f;
  const Vector3 o = -hinge;
  const auto& dark = CarMaterials::Body();
  // Mirror on a short arm, handle, and the shut lines at both edges.
  Boxes(door, "Mirror",
        {{{s * 0.93f, 0.93f, 0.6f}, {0.13f, 0.085f, 0.07f}},
         {{s * 0.87f, 0.9f, 0.62f}, {0.06f, 0.03f, 0.05f}}},
        dark, o);
  Boxes(door, "Handle", {{{s * 0.855f, 0.74f, -0.3f}, {0.012f, 0.03f, 0.14f}}}, dark, o);
  MeshBuilder seams(1);
  for (float z : {BS::kDoorFront - 0.004f, BS::kDoorRear + 0.004f})
    for (int k = 0; k < 3; ++k) {
      Vector3 a = BS::Point(z, k), b = BS::Point(z, k + 1);
      a.x = s * (a.x + 0.002f);
      b.x = s * (b.x + 0.002f);
      seams.Quad(0, a + Vector3{0, 0, -0.004f}, b + Vector3{0, 0, -0.004f},
                 b + Vector3{0, 0, 0.004f}, a + Vector3{0, 0, 0.004f}, Vector3{0, a.y, z} + o);
    }
  MeshChild(door, "ShutLines", seams.Build("CarDoorShutLines"), {dark}, o);
}

GameObject* BootLidWithLip(GameObject* lid, const MeshBuilder& plainLid, Vector3 hinge) {
  MeshBuilder b = plainLid;
  // A lip that rises along the rear edge of the lid.
  const float z0 = BS::kBootRear + 0.02f, z1 = -1.82f;
  for (bool left : {false, true}) {
    const float s = left ? -1.0f : 1.0f;
    const float w = 0.72f;
    const Vector3 a{0, BS::Top(z1) + 0.02f, z1}, bb{s * w, BS::Top(z1), z1};
    const Vector3 c{s * w, BS::Top(z0) + 0.06f, z0}, d{0, BS::Top(z0) + 0.085f, z0};
    b.Quad(0, a, bb, c, d, Vector3{0, 0.6f, -1.9f});
    const Vector3 e{s * w, BS::Top(z0), z0 - 0.01f}, f{0, BS::Top(z0) + 0.02f, z0 - 0.01f};
    b.Quad(0, d, c, e, f, Vector3{0, 0.6f, -1.6f});
    b.Tri(0, bb, c, e, Vector3{0, 0.6f, -1.9f});
  }
  return MeshChild(lid, "BaggageDoor2", b.Build("CarBootLidLip"),
                   {CarMaterials::Paint(), CarMaterials::Window(), CarMaterials::Body()}, -hinge);
}

GameObject* BootInterior(GameObject* body, bool speakers) {
  GameObject* go = GameObject::Create(speakers ? "BaggageInside2" : "BaggageInside1", body);
  MeshBuilder tub(1);
  InnerBox(tub, 0, {-0.76f, 0.42f, BS::kBootRear + 0.01f}, {0.76f, 0.9f, BS::kBootFront - 0.01f},
           false);
  MeshChild(go, "Tub", tub.Build("CarBootTub"),
            {Lit("CarCarpet", Color(0.2f, 0.2f, 0.22f), 0.05f)});
  if (!speakers) {
    MeshBuilder wheel(2);
    wheel.Cylinder(0, {0, 0.5f, -1.68f}, Vector3::up(), 0.27f, 0.15f, 18);
    wheel.Cylinder(1, {0, 0.5f, -1.68f}, Vector3::up(), 0.17f, 0.16f, 18);
    MeshChild(go, "SpareWheel", wheel.Build("CarSpareWheel"),
              {CarMaterials::Rubber(), Lit("CarSteel", Color(0.5f, 0.52f, 0.55f), 0.5f, 0.6f)});
    Boxes(go, "Toolbox", {{{0.5f, 0.5f, -1.45f}, {0.32f, 0.14f, 0.18f}}},
          Lit("CarToolbox", Color(0.75f, 0.16f, 0.12f), 0.4f));
  } else {
    Boxes(go, "SpeakerBox", {{{0, 0.6f, -1.55f}, {1.3f, 0.36f, 0.34f}}},
          Lit("CarSpeakerBox", Color(0.05f, 0.05f, 0.06f), 0.2f));
    MeshBuilder cones(2);
    for (float x : {-0.36f, 0.36f}) {
      cones.Cylinder(0, {x, 0.6f, -1.725f}, Vector3::forward(), 0.15f, 0.02f, 20);
      cones.Cylinder(1, {x, 0.6f, -1.73f}, Vector3::forward(), 0.11f, 0.02f, 20);
      cones.Cylinder(0, {x, 0.6f, -1.74f}, Vector3::forward(), 0.035f, 0.02f, 12);
    }
    MeshChild(go, "Speakers", cones.Build("CarSpeakers"),
              {CarMaterials::Chrome(), Lit("CarCone", Color(0.12f, 0.12f, 0.13f), 0.5f)});
    Boxes(go, "Amplifier", {{{0, 0.45f, -1.9f}, {0.7f, 0.06f, 0.16f}}},
          Lit("CarAmplifier", Color(0.1f, 0.3f, 0.75f), 0.7f, 0.5f));
  }
  return go;
}

void AddCabin(GameObject* body) {
  GameObject* cabin = GameObject::Create("Cabin", body);
  MeshBuilder liner(1);
  InnerBox(liner, 0, {-0.8f, 0.3f, BS::kBootFront + 0.02f}, {0.8f, 0.84f, 0.98f}, false);
  MeshChild(cabin, "Liner", liner.Build("CarCabinLiner"), {InteriorMaterial()});
  const auto seat = Lit("CarSeat", Color(0.24f, 0.2f, 0.18f), 0.1f);
  MeshBuilder seats(1);
  for (float x : {-0.38f, 0.38f}) {
    seats.Box(0, {x, 0.46f, 0.02f}, {0.46f, 0.14f, 0.5f});
    seats.Box(0, {x, 0.78f, -0.26f}, {0.46f, 0.56f, 0.12f}, Quaternion::Euler(-12, 0, 0));
    seats.Box(0, {x, 1.12f, -0.33f}, {0.26f, 0.14f, 0.09f}, Quaternion::Euler(-12, 0, 0));
  }
  seats.Box(0, {0, 0.46f, -0.8f}, {1.42f, 0.14f, 0.46f});
  seats.Box(0, {0, 0.78f, -1.06f}, {1.42f, 0.54f, 0.12f}, Quaternion::Euler(-16, 0, 0));
  MeshChild(cabin, "Seats", seats.Build("CarSeats"), {seat});
  MeshBuilder dash(1);
  dash.Box(0, {0, 0.87f, 0.7f}, {1.56f, 0.18f, 0.25f});
  dash.Cylinder(0, {-0.38f, 0.92f, 0.58f}, Quaternion::Euler(-25, 0, 0) * Vector3::forward(), 0.17f,
                0.03f, 16);
  dash.Box(0, {-0.38f, 0.9f, 0.68f}, {0.05f, 0.05f, 0.22f}, Quaternion::Euler(-25, 0, 0));
  MeshChild(cabin, "Dashboard", dash.Build("CarDashboard"), {CarMaterials::Body()});
  AddDashboardPod(cabin);
}

void AddTrim(GameObject* body) {
  const auto& dark = CarMaterials::Body();
  const auto& chrome = CarMaterials::Chrome();
  Boxes(body, "BumperF",
        {{{0, 0.33f, 2.08f}, {1.6f, 0.17f, 0.2f}},
         {{0.79f, 0.33f, 1.97f}, {0.12f, 0.17f, 0.36f}},
         {{-0.79f, 0.33f, 1.97f}, {0.12f, 0.17f, 0.36f}}},
        dark);
  Boxes(body, "BumperB",
        {{{0, 0.33f, -2.06f}, {1.62f, 0.17f, 0.2f}},
         {{0.8f, 0.33f, -1.95f}, {0.12f, 0.17f, 0.36f}},
         {{-0.8f, 0.33f, -1.95f}, {0.12f, 0.17f, 0.36f}}},
        dark);
  Boxes(
      body, "BumperStrips",
      {{{0, 0.405f, 2.08f}, {1.5f, 0.02f, 0.205f}}, {{0, 0.405f, -2.06f}, {1.52f, 0.02f, 0.205f}}},
      chrome);
  // Lamps glow a little so the car reads well in the dim garage.
  Boxes(body, "LampSurrounds",
        {{{0.6f, 0.6f, 2.1f}, {0.33f, 0.16f, 0.02f}},
         {{-0.6f, 0.6f, 2.1f}, {0.33f, 0.16f, 0.02f}},
         {{0, 0.7f, -2.08f}, {1.56f, 0.19f, 0.02f}}},
        dark);
  Boxes(body, "Headlights",
        {{{0.6f, 0.6f, 2.108f}, {0.29f, 0.12f, 0.01f}},
         {{-0.6f, 0.6f, 2.108f}, {0.29f, 0.12f, 0.01f}}},
        Glow("CarHeadlight", Color(0.96f, 0.95f, 0.86f)));
  Boxes(body, "Indicators",
        {{{0.66f, 0.47f, 2.105f}, {0.14f, 0.05f, 0.01f}},
         {{-0.66f, 0.47f, 2.105f}, {0.14f, 0.05f, 0.01f}},
         {{0.42f, 0.7f, -2.088f}, {0.1f, 0.15f, 0.01f}},
         {{-0.42f, 0.7f, -2.088f}, {0.1f, 0.15f, 0.01f}}},
        Glow("CarIndicator", Color(0.98f, 0.55f, 0.1f)));
  Boxes(body, "Taillights",
        {{{0.63f, 0.7f, -2.088f}, {0.3f, 0.15f, 0.01f}},
         {{-0.63f, 0.7f, -2.088f}, {0.3f, 0.15f, 0.01f}}},
        Glow("CarTaillight", Color(0.78f, 0.05f, 0.06f)));
  Boxes(body, "Wipers",
        {{{-0.3f, 0.885f, 0.97f}, {0.5f, 0.015f, 0.02f}},
         {{0.22f, 0.885f, 0.97f}, {0.5f, 0.015f, 0.02f}}},
        dark);
  Boxes(
      body, "Sills",
      {{{0.84f, 0.3f, 0.0f}, {0.05f, 0.08f, 1.54f}}, {{-0.84f, 0.3f, 0.0f}, {0.05f, 0.08f, 1.54f}}},
      dark);
}

GameObject* GrillShape(GameObject* parent, int shape, const std::shared_ptr<Material>& face) {
  GameObject* go = GameObject::Create(shape == 0 ? "Grill0" : "Grill1", parent);
  const float z = BS::kNose + 0.004f, y = 0.6f, w = 0.82f, h = 0.17f;
  Boxes(go, "Backing", {{{0, y, z}, {w, h, 0.006f}}}, CarMaterials::Rubber());
  MeshBuilder b(1);
  b.Box(0, {0, y + h * 0.5f, z + 0.012f}, {w + 0.03f, 0.025f, 0.03f});
  b.Box(0, {0, y - h * 0.5f, z + 0.012f}, {w + 0.03f, 0.025f, 0.03f});
  b.Box(0, {w * 0.5f, y, z + 0.012f}, {0.025f, h, 0.03f});
  b.Box(0, {-w * 0.5f, y, z + 0.012f}, {0.025f, h, 0.03f});
  if (shape == 0) {
    // Fine mesh: staggered rows of small cells.
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 15; ++col) {
        const float x = -0.37f + 0.053f * static_cast<float>(col) + (row % 2 ? 0.026f : 0.0f);
        if (std::fabs(x) > 0.38f) continue;
        b.Box(0, {x, y - 0.06f + 0.04f * static_cast<float>(row), z + 0.008f},
              {0.038f, 0.024f, 0.02f}, Quaternion::Euler(0, 0, 45));
      }
  } else {
    for (int i = 0; i < 4; ++i)
      b.Box(0, {0, y - 0.055f + 0.037f * static_cast<float>(i), z + 0.012f}, {w, 0.018f, 0.026f},
            Quaternion::Euler(20, 0, 0));
  }
  MeshChild(go, "Face", b.Build(shape == 0 ? "CarGrillMesh" : "CarGrillSlats"), {face});
  Boxes(go, "Badge", {{{0, y, z + 0.03f}, {0.07f, 0.05f, 0.012f}}}, CarMaterials::Chrome());
  return go;
}

Plates AddPlates(GameObject* body) {
  Plates plates;
  const auto white = Lit("CarPlate", Color(0.93f, 0.93f, 0.9f), 0.4f);
  const auto blue = Lit("CarPlateBand", Color(0.08f, 0.2f, 0.62f), 0.4f);
  struct Spot {
    const char* name;
    Vector3 at;
    float facing;  // +1 front, -1 back
  };
  for (const Spot& s :
       {Spot{"PlateF", {0, 0.33f, 2.18f}, 1}, Spot{"PlateB", {0, 0.52f, -2.09f}, -1}}) {
    GameObject* plate = GameObject::Create(s.name, body);
    plate->transform().SetLocalPosition(s.at);
    Boxes(plate, "Plate", {{{0, 0, 0}, {0.52f, 0.115f, 0.008f}}}, white);
    // The band sits on the viewer's left.
    Boxes(plate, "Band", {{{s.facing * 0.235f, 0, s.facing * 0.0045f}, {0.045f, 0.11f, 0.002f}}},
          blue);
    GameObject* text = GameObject::Create(s.facing > 0 ? "PlateTextF" : "PlateTextB", plate);
    text->transform().SetLocalPosition({s.facing * -0.02f, 0, s.facing * 0.0065f});
    if (s.facing > 0) text->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    auto* tm = text->AddComponent<TextMesh>();
    tm->text.characterSize = 0.085f;
    tm->text.color = Color(0.06f, 0.06f, 0.08f);
    tm->text.bold = true;
    text->AddComponent<CarPlate>();
    (s.facing > 0 ? plates.front : plates.back) = tm;
  }
  return plates;
}

TextMesh* AddWindowText(GameObject* body) {
  // Along the top of the windscreen, readable from the front.
  const float z = 0.45f;
  const Vector3 up = Vector3{0, 0.49f, -0.65f}.normalized();
  const Vector3 out = Vector3{0, 0.65f, 0.49f}.normalized();
  GameObject* go = GameObject::Create("WindowText", body);
  go->transform().SetLocalPosition(Vector3{0, BS::Top(z), z} + out * 0.012f);
  go->transform().SetLocalRotation(Quaternion::LookRotation(-out, up));
  auto* tm = go->AddComponent<TextMesh>();
  tm->text.characterSize = 0.075f;
  tm->text.color = Color(0.97f, 0.97f, 0.95f);
  tm->text.bold = true;
  go->AddComponent<CarText>()->key = "windowText0";
  return tm;
}

GameObject* AddSticker(GameObject* body) {
  MeshBuilder b(1);
  const float z0 = -0.74f, z1 = 0.72f, y0 = 0.42f, y1 = 0.8f, x = 0.857f;
  // Right side: the texture reads front to back from the right; left side mirrored.
  b.Quad(0, {x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}, {0, 0.6f, 0}, {0, 0}, {0, 1},
         {1, 1}, {1, 0});
  b.Quad(0, {-x, y0, z1}, {-x, y1, z1}, {-x, y1, z0}, {-x, y0, z0}, {0, 0.6f, 0}, {0, 0}, {0, 1},
         {1, 1}, {1, 0});
  auto m = Material::Create("Standard");
  m->name = "CarSticker";
  m->SetFloat("_Glossiness", 0.6f);
  m->SetRenderQueue(RenderQueue::Transparent - 10);
  GameObject* go = MeshChild(body, "Sticker", b.Build("CarSticker"), {m});
  go->SetActive(false);
  return go;
}

}  // namespace orv::car_model
