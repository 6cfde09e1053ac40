// Car shadows draped over real ground in real physics: flat ground, a step,
// the scene's height, the car's own body passed through, and the markers
// cleaned up with the car.
#include "driving/car_shadow.h"

#include <gtest/gtest.h>

#include "driving/scene_car_shadow.h"
#include "game/core/game_fixture.h"
#include "platform/render/mesh.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_physics/rigidbody.h"
#include "platform/scene_render/mesh_renderer.h"

namespace orv::gametest {
namespace {

class CarShadowTest : public GameTest {
 protected:
  // A static box whose top is at `top`, covering x in [x0, x1].
  void Ground(float x0, float x1, float top) {
    GameObject* g = GameObject::Create("Ground");
    g->transform().SetPosition({(x0 + x1) * 0.5f, top - 0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {x1 - x0, 1, 40};
  }
  // A car at `at` with a body and collider of its own above its shadow.
  GameObject* Car(Vector3 at) {
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition(at);
    car->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {1.8f, 1.2f, 4};
    box->center = {0, 0.9f, 0};
    CarShadow::Dress(car);
    return car;
  }
  // The world heights of the shadow's vertices.
  std::vector<Vector3> Draped(GameObject* car) {
    auto* shadow = car->GetComponent<CarShadow>();
    MeshRenderer* r = shadow->meshFilters.front().get();
    std::vector<Vector3> out;
    for (const Vector3& v : r->mesh->vertices()) out.push_back(r->transform().TransformPoint(v));
    return out;
  }
};

TEST_F(CarShadowTest, OnFlatGroundEveryVertexLiesATenthAboveIt) {
  Ground(-20, 20, 0);
  GameObject* car = Car({0, 0.3f, 0});
  Frames(2);
  auto v = Draped(car);
  ASSERT_EQ(v.size(), 35u);
  for (const Vector3& p : v) EXPECT_NEAR(p.y, 0.1f, 1e-3f);
}

TEST_F(CarShadowTest, OverAStepTheVerticesPastTheEdgeDropToTheLowerLevel) {
  Ground(-20, 0, 0.5f);  // the upper level, x < 0
  Ground(0, 20, 0);
  GameObject* car = Car({0.3f, 0.8f, 0});
  Frames(2);
  int upper = 0, lower = 0;
  for (const Vector3& p : Draped(car)) {
    if (p.x < -0.01f) {
      EXPECT_NEAR(p.y, 0.6f, 1e-3f) << "x " << p.x;
      ++upper;
    } else if (p.x > 0.01f) {
      EXPECT_NEAR(p.y, 0.1f, 1e-3f) << "x " << p.x;
      ++lower;
    }
  }
  EXPECT_GT(upper, 0);
  EXPECT_GT(lower, 0);
}

TEST_F(CarShadowTest, TheScenesHeightHoldsForEveryCarFromTheNextFrame) {
  Ground(-20, 20, 0);
  GameObject* a = Car({-5, 0.3f, 0});
  GameObject* b = Car({5, 0.3f, 0});
  Frames(2);
  GameObject::Create("SceneShadow")->AddComponent<SceneCarShadow>()->offsety = 0.02f;
  Frames(1);
  for (GameObject* car : {a, b})
    for (const Vector3& p : Draped(car)) EXPECT_NEAR(p.y, 0.02f, 1e-3f);
}

TEST_F(CarShadowTest, WithNothingBelowAVertexStaysAtRestAndTheArrayIsReused) {
  GameObject* car = Car({0, 3, 0});  // no ground at all
  Frames(2);
  MeshRenderer* r = car->GetComponent<CarShadow>()->meshFilters.front().get();
  const Vector3* data = r->mesh->vertices().data();
  Frames(3);
  EXPECT_EQ(r->mesh->vertices().data(), data) << "the vertex array is reused";
  for (const Vector3& p : Draped(car)) EXPECT_NEAR(p.y, 3, 1e-3f);
}

TEST_F(CarShadowTest, TheMarkersGoWithTheCar) {
  Ground(-20, 20, 0);
  GameObject* car = Car({0, 0.3f, 0});
  Frames(1);
  auto& item = car->GetComponent<CarShadow>()->carShadowItems.front();
  ASSERT_EQ(item.targets.size(), 35u);
  EXPECT_EQ(item.targets[3]->name, "Target [ 3 ]");
  std::vector<Ref<GameObject>> markers = item.targets;
  Destroy(car);
  Frames(1);
  for (const Ref<GameObject>& m : markers) EXPECT_FALSE(m);
}

}  // namespace
}  // namespace orv::gametest
