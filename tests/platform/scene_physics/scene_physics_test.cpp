#include <gtest/gtest.h>

#include "platform/scene_physics/capsule_collider.h"
#include "platform/scene_physics/mesh_collider.h"
#include "platform/scene_physics/physics.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/scene_physics/sphere_collider.h"
#include "support/physics_scene_fixture.h"

namespace orv::testing {
namespace {

class ScenePhysics : public PhysicsSceneTest {
 protected:
  GameObject* Ball(Vector3 at, std::string tag = "Ball") {
    GameObject* b = GameObject::Create("Ball");
    b->tag = std::move(tag);
    b->transform().SetPosition(at);
    b->AddComponent<SphereCollider>()->radius = 0.5f;
    b->AddComponent<Rigidbody>()->SetMass(2);
    return b;
  }
};

TEST_F(ScenePhysics, BodiesOfEachShapeFallAndRestOnTheGround) {
  struct Case {
    const char* name;
    float restHeight;  // of the object's origin on a ground at y = 0
  } cases[] = {{"box", 0.5f}, {"sphere", 0.5f}, {"capsule", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    ASSERT_TRUE(PhysicsSystem::ResetWorld());
    SceneManager::CreateEmptyScene("Test");
    Ground();
    GameObject* o = GameObject::Create(c.name);
    o->transform().SetPosition({1, 3, 2});
    std::string n = c.name;
    if (n == "box") o->AddComponent<BoxCollider>();
    if (n == "sphere") o->AddComponent<SphereCollider>();
    if (n == "capsule") o->AddComponent<CapsuleCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    Seconds(3);
    EXPECT_NEAR(o->transform().position().y, c.restHeight, 0.03f);
    EXPECT_NEAR(o->transform().position().x, 1, 0.05f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  }
}

TEST_F(ScenePhysics, MeshColliderIsAFloor) {
  GameObject* floor = GameObject::Create("Floor");
  auto* mesh = floor->AddComponent<MeshCollider>();
  mesh->vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  GameObject* ball = Ball({0, 2, 0});
  Seconds(2);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

TEST_F(ScenePhysics, KinematicSwitchesAtRunTime) {
  Ground();
  GameObject* ball = Ball({0, 5, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  Seconds(0.2);
  rb->SetKinematic(true);
  EXPECT_TRUE(rb->isKinematic());
  Frames(1);  // the transform catches up with the last step
  const float held = ball->transform().position().y;
  Seconds(0.5);
  EXPECT_NEAR(ball->transform().position().y, held, 1e-4f);
  // A kinematic body goes where its transform is put.
  ball->transform().SetPosition({3, 4, 0});
  Seconds(0.1);
  EXPECT_NEAR(ball->transform().position().x, 3, 1e-4f);
  rb->SetKinematic(false);
  Seconds(2);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->transform().position().x, 3, 0.05f);
}

TEST_F(ScenePhysics, TransformFollowsTheInterpolatedPose) {
  GameObject* ball = Ball({0, 10, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({1, 0, 0});
  // 1/200 s frames against 1/120 s steps: the first frame takes no step, the
  // second one step with a fifth of a step left over.
  Engine::RunFrame(1.0 / 200);
  EXPECT_NEAR(ball->transform().position().x, 0, 1e-5f);
  Engine::RunFrame(1.0 / 200);
  EXPECT_NEAR(Time::fixedInterpolation(), 0.2f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().x, 0.2f / 120, 2e-5f);
  EXPECT_NEAR(ball->transform().position().y, 10, 1e-4f);  // no gravity
}

TEST_F(ScenePhysics, TriggersReportEnterAndExitToBothSides) {
  GameObject* gate = GameObject::Create("Gate");
  gate->tag = "Checkpoint";
  gate->transform().SetPosition({0, 5, 0});
  auto* box = gate->AddComponent<BoxCollider>();
  box->size = {4, 1, 4};
  box->SetTrigger(true);
  auto* gateLog = gate->AddComponent<ContactRecorder>();
  GameObject* ball = Ball({0, 8, 0});
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  Seconds(0.8);  // falls into the gate
  EXPECT_EQ(gateLog->Count("trigger+ Ball"), 1);
  EXPECT_EQ(ballLog->Count("trigger+ Checkpoint"), 1);
  EXPECT_EQ(gateLog->Count("trigger- Ball"), 0);
  Seconds(1.0);  // and through it: a trigger never holds anything up
  EXPECT_LT(ball->transform().position().y, 3.0f);
  EXPECT_EQ(gateLog->Count("trigger- Ball"), 1);
  EXPECT_EQ(ballLog->Count("trigger- Checkpoint"), 1);
  EXPECT_EQ(gateLog->Count("collision+ Ball"), 0);
}

TEST_F(ScenePhysics, CollisionsNameTheOtherObjectAndItsTag) {
  GameObject* ground = Ground(0, 400, "Road");
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  GameObject* ball = Ball({2, 3, 0}, "Cone");
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  Seconds(1.5);
  ASSERT_EQ(groundLog->Count("collision+ Cone"), 1);
  ASSERT_EQ(ballLog->Count("collision+ Road"), 1);
  const Collision& toBall = ballLog->enters.front();
  EXPECT_EQ(toBall.gameObject, ground);
  EXPECT_EQ(toBall.collider, ground->GetComponent<Collider>());
  EXPECT_NEAR(toBall.point.y, 0, 0.05f);
  EXPECT_NEAR(toBall.point.x, 2, 0.1f);
  EXPECT_GT(toBall.normal.y, 0.9f);  // from the ground towards the ball
  const Collision& toGround = groundLog->enters.front();
  EXPECT_EQ(toGround.gameObject, ball);
  EXPECT_LT(toGround.normal.y, -0.9f);
  // Lifting the ball away ends the contact on both sides.
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 6, 0});
  Seconds(0.3);
  EXPECT_EQ(groundLog->Count("collision- Cone"), 1);
  EXPECT_EQ(ballLog->Count("collision- Road"), 1);
}

TEST_F(ScenePhysics, RaycastSeesOnlyTheLayersOfItsMask) {
  GameObject* low = Ground(0);
  low->layer = 3;
  GameObject* high = GameObject::Create("Shelf");
  high->layer = 5;
  high->transform().SetPosition({0, 2, 0});
  high->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};
  GameObject* sensor = GameObject::Create("Sensor");
  sensor->transform().SetPosition({0, 3, 0});
  auto* trig = sensor->AddComponent<SphereCollider>();
  trig->SetTrigger(true);

  struct Case {
    std::uint32_t mask;
    bool hits;
    float y;
    GameObject* what;
  } cases[] = {
      {kAllLayers, true, 2.1f, high},
      {LayerBit(3), true, 0.0f, low},
      {LayerBit(5), true, 2.1f, high},
      {LayerBit(7), false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RayHit hit;
    ASSERT_EQ(Physics::RaycastDown({0.5f, 10, 0.5f}, 50, c.mask, hit), c.hits);
    if (!c.hits) continue;
    EXPECT_NEAR(hit.point.y, c.y, 1e-3f);
    EXPECT_NEAR(hit.distance, 10 - c.y, 1e-3f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject(), c.what);
  }
  EXPECT_FALSE(Physics::Raycast({0.5f, 10, 0.5f}, Vector3::down(), 5, kAllLayers));
}

TEST_F(ScenePhysics, DestroyedAndDisabledCollidersLeaveTheWorld) {
  GameObject* ground = Ground();
  GameObject* ball = Ball({0, 3, 0});
  Frames(1);
  EXPECT_EQ(PhysicsSystem::world().bodyCount(), 2);
  EXPECT_TRUE(Physics::Raycast({5, 10, 5}, Vector3::down(), 20));
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(PhysicsSystem::world().bodyCount(), 1);
  EXPECT_FALSE(Physics::Raycast({5, 10, 5}, Vector3::down(), 20));
  Destroy(ball);
  Frames(1);
  EXPECT_EQ(PhysicsSystem::world().bodyCount(), 0);
}

}  // namespace
}  // namespace orv::testing
