#include "content/garage_scene.h"

#include "content/car_model/car_pieces.h"
#include "content/car_model/mesh_builder.h"
#include "driving/car_shadow.h"
#include "garage/camera_rotate.h"
#include "garage/car_adjustments.h"
#include "garage/car_materials.h"
#include "garage/menu_car.h"
#include "garage/ui_manager.h"
#include "platform/core/templates.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv {

namespace {

using car_model::Glow;
using car_model::Lit;
using car_model::MeshBuilder;
using car_model::MeshChild;

constexpr float kRoomHalf = 9.0f;
constexpr float kRoomHeight = 6.6f;  // room above the car for the decal editor's top view
const Color kFog{0.16f, 0.17f, 0.19f, 1};

void Light_() {
  GameObject* sun = GameObject::Create("Garage Light");
  sun->transform().SetRotation(Quaternion::Euler(58, -38, 0));
  auto* l = sun->AddComponent<Light>();
  l->color = Color(1.0f, 0.97f, 0.92f);
  l->intensity = 1.05f;
  SceneLighting& s = RenderSettings::lighting();
  s.ambientSky = Color(0.5f, 0.52f, 0.57f);
  s.ambientGround = Color(0.25f, 0.24f, 0.24f);
  s.fogMode = FogMode::Linear;
  s.fogColor = kFog;
  s.fogStart = 14;
  s.fogEnd = 38;
}

void Room() {
  GameObject* room = GameObject::Create("Garage");
  // Floor: polished concrete with painted bay lines.
  MeshBuilder floor(1);
  floor.Box(0, {0, -0.15f, 0}, {kRoomHalf * 2, 0.1f, kRoomHalf * 2});
  MeshChild(room, "Floor", floor.Build("GarageFloor"),
            {Lit("GarageConcrete", Color(0.36f, 0.37f, 0.39f), 0.55f)});
  MeshBuilder lines(1);
  for (float x : {-3.6f, 3.6f}) lines.Box(0, {x, -0.098f, 0}, {0.12f, 0.004f, 9.0f});
  lines.Box(0, {0, -0.098f, -4.5f}, {7.32f, 0.004f, 0.12f});
  MeshChild(room, "BayLines", lines.Build("GarageLines"),
            {Lit("GarageLinePaint", Color(0.9f, 0.72f, 0.12f), 0.4f)});

  // Turntable the car stands on.
  MeshBuilder table(2);
  table.Cylinder(0, {0, -0.05f, 0}, Vector3::up(), 2.9f, 0.1f, 48);
  table.Cylinder(1, {0, -0.06f, 0}, Vector3::up(), 3.02f, 0.08f, 48);
  MeshChild(room, "Turntable", table.Build("GarageTurntable"),
            {Lit("GarageTurntableTop", Color(0.13f, 0.135f, 0.15f), 0.8f, 0.3f),
             Lit("GarageTurntableRim", Color(0.75f, 0.76f, 0.78f), 0.8f, 0.9f)});

  // Walls with a darker skirting band, and a roller door on the back wall.
  MeshBuilder walls(2);
  const float h = kRoomHeight;
  walls.Box(0, {0, h * 0.5f, kRoomHalf}, {kRoomHalf * 2, h, 0.2f});
  walls.Box(0, {0, h * 0.5f, -kRoomHalf}, {kRoomHalf * 2, h, 0.2f});
  walls.Box(0, {kRoomHalf, h * 0.5f, 0}, {0.2f, h, kRoomHalf * 2});
  walls.Box(0, {-kRoomHalf, h * 0.5f, 0}, {0.2f, h, kRoomHalf * 2});
  walls.Box(0, {0, h, 0}, {kRoomHalf * 2, 0.2f, kRoomHalf * 2});
  for (float s : {1.0f, -1.0f}) {
    walls.Box(1, {0, 0.45f, s * (kRoomHalf - 0.11f)}, {kRoomHalf * 2, 0.9f, 0.04f});
    walls.Box(1, {s * (kRoomHalf - 0.11f), 0.45f, 0}, {0.04f, 0.9f, kRoomHalf * 2});
  }
  MeshChild(room, "Walls", walls.Build("GarageWalls"),
            {Lit("GarageWall", Color(0.58f, 0.6f, 0.63f), 0.15f),
             Lit("GarageSkirting", Color(0.2f, 0.22f, 0.26f), 0.3f)});
  MeshBuilder door(1);
  for (int i = 0; i < 12; ++i)
    door.Box(0, {0, 0.15f + 0.25f * static_cast<float>(i), -kRoomHalf + 0.14f},
             {5.0f, 0.22f, 0.05f});
  MeshChild(room, "RollerDoor", door.Build("GarageRollerDoor"),
            {Lit("GarageDoor", Color(0.68f, 0.7f, 0.72f), 0.5f, 0.6f)});

  // Strip lights under the ceiling.
  MeshBuilder strips(1);
  for (float z : {-4.0f, 0.0f, 4.0f})
    for (float x : {-2.5f, 2.5f}) strips.Box(0, {x, h - 0.2f, z}, {0.18f, 0.05f, 2.4f});
  MeshChild(room, "StripLights", strips.Build("GarageStripLights"),
            {Glow("GarageLamp", Color(1, 0.98f, 0.92f))});

  // Tool cabinets, a workbench and a stack of tyres along the walls.
  MeshBuilder cabinets(2);
  for (int i = 0; i < 3; ++i) {
    const float x = -6.5f + 1.05f * static_cast<float>(i);
    cabinets.Box(0, {x, 0.55f, kRoomHalf - 0.5f}, {1.0f, 1.1f, 0.6f});
    for (int d = 0; d < 4; ++d)
      cabinets.Box(1, {x, 0.2f + 0.25f * static_cast<float>(d), kRoomHalf - 0.81f},
                   {0.8f, 0.03f, 0.02f});
  }
  cabinets.Box(1, {4.5f, 0.95f, kRoomHalf - 0.55f}, {3.2f, 0.08f, 0.9f});
  for (float x : {3.1f, 5.9f}) cabinets.Box(1, {x, 0.45f, kRoomHalf - 0.55f}, {0.08f, 0.9f, 0.8f});
  MeshChild(room, "Cabinets", cabinets.Build("GarageCabinets"),
            {Lit("GarageCabinet", Color(0.72f, 0.1f, 0.1f), 0.6f, 0.2f),
             Lit("GarageSteel", Color(0.55f, 0.57f, 0.6f), 0.6f, 0.7f)});
  MeshBuilder tyres(1);
  for (int i = 0; i < 4; ++i)
    tyres.Cylinder(0, {kRoomHalf - 0.8f, 0.12f + 0.23f * static_cast<float>(i), 5.5f},
                   Vector3::up(), 0.36f, 0.21f, 18);
  for (int i = 0; i < 3; ++i)
    tyres.Cylinder(0, {kRoomHalf - 0.8f, 0.12f + 0.23f * static_cast<float>(i), 6.35f},
                   Vector3::up(), 0.36f, 0.21f, 18);
  MeshChild(room, "Tyres", tyres.Build("GarageTyres"), {CarMaterials::Rubber()});
}

GameObject* MainCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({4.5f, 1.6f, 3.3f});
  cam->transform().LookAt({0, 0.6f, 0});
  auto* c = cam->AddComponent<Camera>();
  c->fieldOfView = 50;
  c->backgroundColor = kFog;
  GameObject* target = GameObject::Create("Cam Target");
  target->transform().SetPosition({0, 0.55f, 0});
  auto* orbit = cam->AddComponent<CameraRotate>();
  orbit->targetObject = target;
  orbit->averageDistance = 5.4f;
  return cam;
}

Button* PanelButton(RectTransform* panel, const char* name, const char* key, const char* label,
                    float x, const char* op) {
  if (!panel) return nullptr;
  Button* b = LocalizedText::BindLabelOf(
      UIFactory::CreateButton(panel->gameObject(), name, "", {0.5f, 0}, {x, 80}, {180, 72},
                              UIPalette::kPanelLight, 26),
      key, label);
  b->onClick.AddOperation(op);
  return b;
}

void WireControls(UIManager& ui) {
  if (ui.openDoor)
    if (auto* b = ui.openDoor->GetComponent<Button>())
      b->onClick.AddOperation("Customize.OpenDoors");
  if (ui.openBaggage)
    if (auto* b = ui.openBaggage->GetComponent<Button>())
      b->onClick.AddOperation("Customize.OpenBaggage");
  // The text fields sit in the middle of their panels; the buttons go beside them.
  PanelButton(ui.plate, "Set", "custom.set", "Set", 400, "Customize.PlateSet");
  PanelButton(ui.plate, "Remove", "custom.remove", "Remove", -400, "Customize.PlateRemove");
  PanelButton(ui.windowText, "Set", "custom.set", "Set", 400, "Customize.SetWindowText");
}

}  // namespace

GarageScene BuildGarageScene(UIManager* ui) {
  GarageScene g;
  CarMaterials::ResetPaint();
  Light_();
  Room();
  g.car = Instantiate("GarageCar", Vector3{0, 0, 0}, Quaternion{});
  g.menuCar = g.car ? g.car->GetComponent<MenuCar>() : nullptr;
  CarShadow::Dress(g.car);
  g.camera = MainCamera();

  GameObject* adjust = GameObject::Create("CarAdjustments");
  auto* adj = adjust->AddComponent<CarAdjustments>();
  adj->car = g.menuCar;
  if (ui) {
    WireControls(*ui);
    adj->plateInput = ui->plateInput;
    adj->windowInput = ui->windowInput;
    adj->suspensionFSlider = ui->suspensionFSlider;
    adj->suspensionBSlider = ui->suspensionBSlider;
    adj->camberSlider = ui->camberSlider;
  }

  return g;
}

}  // namespace orv
