#include "content/multi_scene.h"

#include <nlohmann/json.hpp>

#include "content/car_model/car_model.h"
#include "content/emoji_content.h"
#include "content/return_to_menu.h"
#include "decals/decal_camera.h"
#include "decals/remote_decals.h"
#include "driving/camera_face.h"
#include "garage/car_plate.h"
#include "garage/car_text.h"
#include "online/multi_room.h"
#include "online/network_customization.h"
#include "online/p_emoji_player.h"
#include "platform/automation/automation.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/netobj/network_objects.h"
#include "platform/netobj/network_view.h"
#include "platform/render/material.h"
#include "platform/render/primitive_meshes.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/scene_render/mesh_renderer.h"
#include "platform/scene_render/text_mesh.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {

constexpr Color kSky{0.62f, 0.74f, 0.86f, 1};

// Plates and window text of a room's car show its owner's texts, never this
// machine's preferences.
template <class T>
void DropComponent(GameObject* go) {
  if (!go) return;
  if (T* c = go->GetComponent<T>()) DestroyImmediate(c);
}

GameObject* BuildNetworkedCar(GameObject* parent) {
  GameObject* car = BuildPlayerCar(parent);
  car->name = "NetCar";
  car_model::Parts parts = car_model::Build(
      car, "Visual", car_model::Options{.grillShapes = false, .wheelPoints = false});
  for (TextMesh* t : {parts.plateTextF, parts.plateTextB, parts.windowText}) {
    if (!t) continue;
    DropComponent<CarPlate>(t->gameObject());
    DropComponent<CarText>(t->gameObject());
  }
  car->AddComponent<NetworkView>();
  DressRoomCar(car, nullptr);
  auto* look = car->AddComponent<NetworkCustomization>();
  look->sticker = parts.sticker;
  look->spoilerTransform = parts.spoiler;
  look->exhaustTransform = parts.exhaust;
  look->plateTextF = parts.plateTextF;
  look->plateTextB = parts.plateTextB;
  look->windowTextMesh = parts.windowText;
  GameObject* tag = GameObject::Create("NameTag", car);
  tag->transform().SetLocalPosition({0, 2.0f, 0});
  auto* text = tag->AddComponent<TextMesh>();
  text->text.characterSize = 0.34f;
  text->text.color = Color(1, 1, 1);
  text->text.bold = true;
  tag->AddComponent<CameraFace>();
  tag->SetActive(false);
  look->nameTag = tag;
  look->nameTagText = text;
  return car;
}

void BuildWorld() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 2.6f, 9.4f});
  camera->transform().LookAt({0, 0.8f, 0});
  auto* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = kSky;
  cam->fieldOfView = 50;
  // The decal cameras' layers are theirs alone.
  for (int layer = NetworkCustomization::kFirstRemoteLayer;
       layer < NetworkCustomization::kFirstRemoteLayer + 8; ++layer)
    cam->cullingMask &= ~(1u << layer);
  cam->cullingMask &= ~(1u << 31);

  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetRotation(Quaternion::Euler(48, -30, 0));
  sun->AddComponent<Light>();
  RenderSettings::lighting().fogMode = FogMode::Linear;
  RenderSettings::lighting().fogStart = 25;
  RenderSettings::lighting().fogEnd = 110;
  RenderSettings::lighting().fogColor = kSky;

  GameObject* ground = GameObject::Create("Ground");
  ground->tag = "Ground";
  auto* r = ground->AddComponent<MeshRenderer>();
  r->mesh = PrimitiveMeshes::Plane(240, 24);
  auto m = Material::Create("Standard");
  m->SetColor(Color(0.42f, 0.45f, 0.48f));
  m->SetFloat("_Glossiness", 0.2f);
  r->SetMaterial(m);
  GameObject* floor = GameObject::Create("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {240, 1, 240};
}

void BuildUi() {
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  root->AddComponent<ReturnToMenu>();
  UIFactory::CreateButton(root, "Leave", Localize("online.leave", "Leave room"), {0, 1}, {130, -60},
                          {220, 76}, UIPalette::kPanel, 26)
      ->onClick.AddOperation("MultiRoom.LeaveRoom");
  Text* title = UIFactory::CreateText(root, "Room", "", {0.5f, 1}, {0, -50}, {700, 60}, 34);
  title->text = NetworkObjects::Main().client().roomName();
  BuildEmojiPanel(root);
  GameObject::Create("MultiRoom")->AddComponent<MultiRoom>();
}

nlohmann::json DumpCars() {
  nlohmann::json cars = nlohmann::json::array();
  for (NetworkCustomization* c : FindObjectsOfType<NetworkCustomization>()) {
    auto* view = c->GetComponent<NetworkView>();
    nlohmann::json j = {
        {"owner", view ? view->ownerActor() : 0},
        {"remote", c->remote},
        {"slot", c->slot},
        {"spoiler", c->spoilerIndex},
        {"carColor", c->carColorIndex},
        {"rim", c->rimIndex},
        {"sticker", c->stickerIndex},
        {"hood", c->hoodIndex},
        {"exhaust", c->exhaustIndex},
        {"windowColor", c->windowIndex},
        {"grill", c->grillIndex},
        {"plate", c->plateTextF ? c->plateTextF->text.text : ""},
        {"nameTag",
         c->nameTag && c->nameTag->activeSelf() && c->nameTagText ? c->nameTagText->text.text : ""},
    };
    if (c->bodyMaterial) {
      Color col = c->bodyMaterial->color();
      j["paint"] = {col.r, col.g, col.b};
    }
    if (CarController* car = c->car.get()) {
      j["indicators"] = car->indicatorsOn;
      j["lowBeams"] = car->lowBeamHeadLightsOn;
      if (auto* e = car->GetComponent<P_EmojiPlayer>(); e && e->lastEmoji)
        j["emoji"] = e->lastEmoji->name;
      nlohmann::json rims = nlohmann::json::array();
      for (int i = 0; i < 4; ++i)
        if (GameObject* wp = car->wheelPoint(i); wp && !wp->children().empty())
          rims.push_back(wp->children().back()->name);
      j["rims"] = rims;
    }
    if (RemoteDecals* d = c->decals.get()) {
      j["decals"] = {{"layers", d->layers.size()},
                     {"renderLayer", NetworkCustomization::kFirstRemoteLayer + c->slot},
                     {"cameras", FindObjectsOfType<RemoteDecals>().size()}};
    }
    cars.push_back(j);
  }
  return {{"room", NetworkObjects::Main().client().roomName()},
          {"players", NetworkObjects::Main().client().players().size()},
          {"cars", cars}};
}

}  // namespace

void RegisterMultiScene() {
  Template::Register(MultiRoom::kCarTemplate, BuildNetworkedCar);
  MultiRoom::RegisterOps();
  SceneManager::Register(kMultiSceneIndex, "Multi", [](SceneBuild& build) {
    build.Step([] { BuildWorld(); });
    build.Step([] { BuildUi(); });
  });
  Automation::SetDumpSection("online", [] { return DumpCars(); });
}

}  // namespace orv
