// "TestGround": a large flat field with a few cones and crates and the
// player's car at the origin, for trying the car and for scripted drives.

#include "content/content.h"
#include "content/driving_controls_builder.h"
#include "platform/core/scene.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_template.h"

namespace orv {

namespace {

constexpr int kTestGroundIndex = 6;

void Prop(const char* name, const char* tag, Vector3 at, Vector3 size, float mass) {
  GameObject* go = GameObject::Create(name);
  go->tag = tag;
  go->transform().SetPosition(at);
  go->AddComponent<BoxCollider>()->size = size;
  go->AddComponent<Rigidbody>()->SetMass(mass);
}

void BuildTestGround(SceneBuild& build) {
  build.Step([] {
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};

    // Off to the sides, clear of a straight run from the start.
    for (int i = 0; i < 5; ++i)
      Prop("Cone", "Cone", {6, 0.35f, 10.0f + 6.0f * i}, {0.4f, 0.7f, 0.4f}, 3);
    for (int i = 0; i < 3; ++i) Prop("Crate", "Crate", {-7, 0.5f, 12.0f + 8.0f * i}, {1, 1, 1}, 40);
  });
  build.Step([] {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 3, -6});
    CarSceneManager::SetActivePlayerCamera(camera);
    CarSceneManager::SetActiveMainCamera(camera);
    CarSceneManager::SpawnPlayerVehicle(Template::Find(kPlayerCarTemplate), {0, 0.5f, 0}, {});
  });
  build.Step([] { BuildDrivingControls(); });
}

}  // namespace

void RegisterTestGroundScene() {
  RegisterCarTemplates();
  RegisterDrivingControlOperations();
  SceneManager::Register(kTestGroundIndex, "TestGround", BuildTestGround);
  CarSceneManager::RegisterCarDump();
}

}  // namespace orv
