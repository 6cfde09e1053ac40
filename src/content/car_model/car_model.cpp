#include "content/car_model/car_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/car_model/body_shape.h"
#include "content/car_model/car_pieces.h"
#include "content/car_model/mesh_builder.h"
#include "garage/car_materials.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv::car_model {

namespace {

using BS = BodyShape;

enum Sub { kPaint = 0, kGlass = 1, kDark = 2 };
enum Owner { kBody, kDoorL, kDoorR, kLid, kOwners };

// Where the loft is cut: bonnet, glasshouse, doors, boot, and enough stations
// round the wheel arches to make them round.
std::vector<float> Stations() {
  std::vector<float> z = {BS::kNose, 2.04f,  1.9f,   1.7f,          1.0f,
                          0.92f,     0.85f,  0.6f,   0.35f,         BS::kDoorFront,
                          0.1f,      -0.2f,  -0.45f, BS::kDoorRear, -0.54f,
                          -0.7f,     -0.75f, -0.9f,  -1.15f,        BS::kBootFront,
                          -1.5f,     -1.75f, -1.9f,  BS::kBootRear, BS::kTail};
  for (float zc : {1.2f, -1.2f})
    for (float d :
         {-0.43f, -0.42f, -0.36f, -0.25f, -0.12f, 0.0f, 0.12f, 0.25f, 0.36f, 0.42f, 0.43f})
      z.push_back(zc + d);
  std::sort(z.begin(), z.end());
  z.erase(
      std::unique(z.begin(), z.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }),
      z.end());
  return z;
}

bool InDoor(float z) { return z > BS::kDoorRear && z < BS::kDoorFront; }
bool InBoot(float z) { return z < BS::kBootFront && z > BS::kBootRear; }

// What strip k (from point k to k + 1) is made of at z.
int StripMaterial(int k, float z) {
  const float g = BS::Glasshouse(z);
  if (k == 3) {
    const bool pillarB = z < -0.45f && z > -0.54f;
    const bool sideGlass = g > 0.5f && z > -0.7f && !pillarB;
    return sideGlass ? kGlass : kPaint;
  }
  if (k == 5) {
    const bool windscreen = z > 0.35f && z < 0.92f;
    const bool rear = z < -0.75f && z > -1.15f;
    return windscreen || rear ? kGlass : kPaint;
  }
  return kPaint;
}

Owner StripOwner(int k, float z, bool left) {
  if (InDoor(z) && k <= 3) return left ? kDoorL : kDoorR;
  if (InBoot(z) && k >= 3) return kLid;
  return kBody;
}

struct Loft {
  MeshBuilder owners[kOwners] = {MeshBuilder(3), MeshBuilder(3), MeshBuilder(3), MeshBuilder(3)};
  MeshBuilder doorInner[2] = {MeshBuilder(1), MeshBuilder(1)};
};

Vector3 Side(Vector3 p, bool left) { return left ? Vector3{-p.x, p.y, p.z} : p; }

void BuildLoft(Loft& loft) {
  const std::vector<float> zs = Stations();
  for (size_t i = 0; i + 1 < zs.size(); ++i) {
    const float za = zs[i], zb = zs[i + 1], zm = (za + zb) * 0.5f;
    const Vector3 inside{0, (BS::Bottom(zm) + BS::Top(zm)) * 0.5f, zm};
    for (bool left : {false, true}) {
      for (int k = 0; k + 1 < BS::kPoints; ++k) {
        const Owner owner = StripOwner(k, zm, left);
        const int sub = StripMaterial(k, zm);
        const Vector3 a = Side(BS::Point(za, k), left), b = Side(BS::Point(za, k + 1), left);
        const Vector3 c = Side(BS::Point(zb, k + 1), left), d = Side(BS::Point(zb, k), left);
        loft.owners[owner].Quad(sub, a, b, c, d, inside, BS::UV(za, k, left),
                                BS::UV(za, k + 1, left), BS::UV(zb, k + 1, left),
                                BS::UV(zb, k, left));
        // The door's inside skin, seen when it opens.
        if ((owner == kDoorL || owner == kDoorR) && k < 3) {
          const Vector3 in{left ? 0.05f : -0.05f, 0, 0};
          loft.doorInner[left ? 0 : 1].Quad(0, a + in, b + in, c + in, d + in, a + in * -4.0f);
        }
      }
    }
    // Underside, dark.
    const Vector3 l0 = Side(BS::Point(za, 0), true), r0 = BS::Point(za, 0);
    const Vector3 l1 = Side(BS::Point(zb, 0), true), r1 = BS::Point(zb, 0);
    loft.owners[kBody].Quad(kDark, l0, r0, r1, l1, inside + Vector3{0, 1, 0});
  }
  // Nose and tail faces.
  for (float z : {BS::kNose, BS::kTail}) {
    const Vector3 centre{0, (BS::Bottom(z) + BS::Top(z)) * 0.5f, z};
    const Vector3 inside = centre - Vector3{0, 0, z > 0 ? 1.0f : -1.0f};
    for (bool left : {false, true})
      for (int k = 0; k + 1 < BS::kPoints; ++k)
        loft.owners[kBody].Tri(kPaint, centre, Side(BS::Point(z, k), left),
                               Side(BS::Point(z, k + 1), left), inside);
    loft.owners[kBody].Tri(kPaint, centre, BS::Point(z, 0), Side(BS::Point(z, 0), true), inside);
  }
}

}  // namespace

Parts Build(GameObject* parent, const char* name, const Options& options) {
  Parts parts;
  parts.root = GameObject::Create(name, parent);
  GameObject* body = GameObject::Create("Body", parts.root);
  parts.body = body;
  const auto& paint = CarMaterials::Paint();
  const auto& glass = CarMaterials::Window();
  const auto& dark = CarMaterials::Body();

  Loft loft;
  BuildLoft(loft);
  MeshChild(body, "Shell", loft.owners[kBody].Build("CarShell"), {paint, glass, dark});

  // Doors turn about their front edge, the boot lid about its front edge.
  for (bool left : {true, false}) {
    const Vector3 hinge{left ? -BS::HalfWidth(BS::kDoorFront) : BS::HalfWidth(BS::kDoorFront), 0.6f,
                        BS::kDoorFront};
    GameObject* door = GameObject::Create(left ? "DoorL" : "DoorR", body);
    door->transform().SetLocalPosition(hinge);
    MeshChild(door, "Skin", loft.owners[left ? kDoorL : kDoorR].Build("CarDoor"),
              {paint, glass, dark}, -hinge);
    MeshChild(door, "Inner", loft.doorInner[left ? 0 : 1].Build("CarDoorInner"),
              {InteriorMaterial()}, -hinge);
    AddDoorDetails(door, hinge, left);
    (left ? parts.doorL : parts.doorR) = door;
  }
  const Vector3 lidHinge{0, BS::Top(BS::kBootFront), BS::kBootFront};
  GameObject* lid = GameObject::Create("Baggage", body);
  lid->transform().SetLocalPosition(lidHinge);
  parts.baggage = lid;
  parts.baggageDoor1 = MeshChild(lid, "BaggageDoor1", loft.owners[kLid].Build("CarBootLid"),
                                 {paint, glass, dark}, -lidHinge);
  parts.baggageDoor2 = BootLidWithLip(lid, loft.owners[kLid], lidHinge);
  parts.baggageDoor2->SetActive(false);
  parts.spoiler = GameObject::Create("SpoilerPoint", lid);
  parts.spoiler->transform().SetLocalPosition(Vector3{0, BS::Top(-1.96f), -1.96f} - lidHinge);

  parts.baggageInside1 = BootInterior(body, false);
  parts.baggageInside2 = BootInterior(body, true);
  parts.baggageInside2->SetActive(false);

  AddCabin(body);
  AddTrim(body);
  if (options.grillShapes) {
    parts.grill0 = GrillShape(body, 0, dark);
    parts.grill1 = GrillShape(body, 1, dark);
    parts.grill1->SetActive(false);
  }
  Plates plates = AddPlates(body);
  parts.plateTextF = plates.front;
  parts.plateTextB = plates.back;
  parts.windowText = AddWindowText(body);
  parts.sticker = AddSticker(body);

  parts.hood = GameObject::Create("HoodPoint", body);
  parts.exhaust = GameObject::Create("ExhaustPoint", body);
  parts.exhaust->transform().SetLocalPosition({0.45f, 0.27f, -2.02f});

  if (options.wheelPoints) {
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create(names[i], parts.root);
      w->transform().SetLocalPosition(
          {i % 2 == 0 ? -kWheelX : kWheelX, kWheelRadius, i < 2 ? kWheelZ : -kWheelZ});
      parts.wheels[i] = w;
    }
  }
  return parts;
}

}  // namespace orv::car_model
