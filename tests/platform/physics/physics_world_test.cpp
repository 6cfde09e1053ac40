/*
 * Exercises the physics world through its public calls, from falling and resting bodies to events,
 * ray casts, interpolation and body removal. Tests build a new world, create bodies from a
 * RigidBodyDesc, advance in steps of 1/120 s and then read poses, velocities or events. Events
 * wait in a queue until DrainEvents takes them, so a test that cares about one phase drains the
 * earlier ones first. Floor and Ball supply the usual bodies, with the floor's top at y = 0.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

constexpr double kStep = 1.0 / 120.0;

void StepFor(PhysicsWorld& w, double seconds) {
  // Adding 0.5 rounds to the nearest whole step, so 1.0 s gives 120 steps.
  for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) w.Step(kStep);
}

BodyId Floor(PhysicsWorld& w, bool mesh = false) {
  RigidBodyDesc d;
  d.type = BodyType::Static;
  d.userId = 1;
  if (mesh) {
    // From corner 0 the edges to 2 and 1 run along +z and +x, whose cross product points up; the
    // second triangle is wound the same way.
    d.shapes = {ColliderShape::TriangleMesh(
        {{-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}}, {0, 2, 1, 1, 2, 3})};
  } else {
    d.shapes = {ColliderShape::Box({50, 0.5f, 50})};
    d.position = {0, -0.5f, 0};
  }
  return w.CreateBody(d);
}

RigidBodyDesc Ball(Vector3 at, float radius = 0.5f) {
  RigidBodyDesc d;
  d.shapes = {ColliderShape::Sphere(radius)};
  d.position = at;
  d.mass = 1;
  return d;
}

TEST(PhysicsWorld, BodiesFallAtGravityOneFixedStepAtATime) {
  PhysicsWorld w;
  EXPECT_DOUBLE_EQ(w.fixedStep(), 1.0 / 120.0);
  EXPECT_FLOAT_EQ(w.gravity().y, -9.81f);
  BodyId b = w.CreateBody(Ball({0, 100, 0}));
  StepFor(w, 1.0);
  EXPECT_EQ(w.stepCount(), 120u);
  EXPECT_NEAR(w.GetLinearVelocity(b).y, -9.81f, 0.01f);
  // Exact free fall covers 4.905 m in 1 s. Updating speed before position at each step would give
  // 4.946 m, which the tolerance allows for.
  EXPECT_NEAR(w.GetPose(b).position.y, 100 - 0.5f * 9.81f, 0.1f);
}

struct RestCase {
  const char* name;
  std::vector<ColliderShape> shapes;
  Vector3 centerOfMass;
  float restY;  // height of the body's origin at rest
};

TEST(PhysicsWorld, EveryColliderShapeRestsOnBoxAndMeshFloors) {
  // The rest height depends on where the origin lies in the shape: the capsule's 1.6 includes its
  // round ends, so its centre rests at 0.8, while the hull and the compound have their base at
  // local y = 0. The compound's centre of mass at x = 0.2 stays inside its base, which spans -1.1
  // to 1.1, so it doesn't tip.
  const std::vector<RestCase> cases = {
      {"box", {ColliderShape::Box({0.5f, 0.25f, 0.5f})}, {}, 0.25f},
      {"sphere", {ColliderShape::Sphere(0.4f)}, {}, 0.4f},
      {"capsule", {ColliderShape::Capsule(0.3f, 1.6f)}, {}, 0.8f},
      {"hull",
       {ColliderShape::ConvexHull({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 1, 0}})},
       {},
       0.0f},
      // Two boxes side by side, centre of mass offset low and to one side: still rests level.
      {"compound",
       {ColliderShape::Box({0.5f, 0.2f, 0.5f}, {-0.6f, 0.2f, 0}),
        ColliderShape::Box({0.5f, 0.2f, 0.5f}, {0.6f, 0.2f, 0})},
       {0.2f, 0.1f, 0},
       0.0f},
  };
  for (bool mesh : {false, true}) {
    for (const RestCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mesh ? " on mesh" : " on box"));
      PhysicsWorld w;
      Floor(w, mesh);
      RigidBodyDesc d;
      d.shapes = c.shapes;
      d.centerOfMass = c.centerOfMass;
      d.mass = 10;
      d.position = {0, c.restY + 0.5f, 0};
      BodyId b = w.CreateBody(d);
      StepFor(w, 3.0);
      EXPECT_NEAR(w.GetPose(b).position.y, c.restY, 0.06f);
      EXPECT_GT((w.GetPose(b).rotation * Vector3::up()).y, 0.99f);
      EXPECT_LT(w.GetLinearVelocity(b).magnitude(), 0.05f);
      EXPECT_NEAR(w.GetCenterOfMass(b).x, c.centerOfMass.x, 1e-6f);
    }
  }
}

TEST(PhysicsWorld, CollisionEnterAndExitNameBothBodies) {
  PhysicsWorld w;
  BodyId floor = Floor(w);
  int marker = 0;
  RigidBodyDesc d = Ball({0, 1, 0});
  d.user = &marker;
  d.userId = 7;
  BodyId ball = w.CreateBody(d);
  // The ball drops 0.5 m, which takes about 0.32 s, so 1 s leaves time to land. A single event
  // also means that lasting contact isn't reported again.
  StepFor(w, 1.0);
  auto events = w.DrainEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PhysicsEventType::CollisionEnter);
  EXPECT_EQ(events[0].a, floor);
  EXPECT_EQ(events[0].b, ball);
  EXPECT_EQ(events[0].userIdA, 1);
  EXPECT_EQ(events[0].userB, &marker);
  EXPECT_EQ(events[0].userIdB, 7);
  EXPECT_NEAR(events[0].point.y, 0.0f, 0.05f);
  EXPECT_TRUE(w.AreTouching(ball, floor));
  EXPECT_TRUE(w.DrainEvents().empty());

  w.SetPose(ball, {{0, 5, 0}, {}});
  // The lift ends the contact, and one step is enough for the exit event to appear.
  w.Step(kStep);
  events = w.DrainEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PhysicsEventType::CollisionExit);
  EXPECT_FALSE(w.AreTouching(ball, floor));
}

TEST(PhysicsWorld, TriggersReportEnterAndExitWithoutPushing) {
  PhysicsWorld w;
  RigidBodyDesc t;
  t.type = BodyType::Static;
  t.isTrigger = true;
  t.shapes = {ColliderShape::Box({2, 0.5f, 2})};
  t.position = {0, 5, 0};
  t.userId = 3;
  BodyId trigger = w.CreateBody(t);
  BodyId ball = w.CreateBody(Ball({0, 8, 0}, 0.25f));
  std::vector<PhysicsEvent> all;
  // With no floor the ball falls for 2 s, from y = 8 through the slab between 4.5 and 5.5.
  for (int i = 0; i < 240; ++i) {
    w.Step(kStep);
    for (const auto& e : w.DrainEvents()) all.push_back(e);
  }
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].type, PhysicsEventType::TriggerEnter);
  EXPECT_EQ(all[1].type, PhysicsEventType::TriggerExit);
  EXPECT_EQ(all[0].a, trigger);
  EXPECT_EQ(all[0].b, ball);
  EXPECT_EQ(all[0].userIdA, 3);
  EXPECT_LT(w.GetPose(ball).position.y, 3.0f);  // fell straight through
}

TEST(PhysicsWorld, RaycastsHonourLayersIgnoredBodiesAndTriggers) {
  PhysicsWorld w;
  BodyId floor = Floor(w);
  RigidBodyDesc box;
  box.type = BodyType::Static;
  box.shapes = {ColliderShape::Box({1, 0.5f, 1})};
  box.position = {0, 2, 0};
  box.layer = 5;
  box.userId = 55;
  BodyId roof = w.CreateBody(box);
  RigidBodyDesc trig = box;
  trig.isTrigger = true;
  trig.position = {0, 4, 0};
  trig.layer = 0;
  BodyId sensor = w.CreateBody(trig);

  // The sensor's top at y = 4.5 lies above the roof, but triggers are skipped by default, so the
  // ray stops at the roof: 10 - 2.5 = 7.5.
  auto hit = w.RaycastDown({0, 10, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, roof);
  EXPECT_EQ(hit->userId, 55);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

  EXPECT_EQ(w.RaycastDown({0, 10, 0}, 20, ~LayerBit(5))->body, floor);
  EXPECT_EQ(w.RaycastDown({0, 10, 0}, 20, kAllLayers, roof)->body, floor);
  EXPECT_EQ(w.Raycast({0, 10, 0}, {0, -1, 0}, 20, kAllLayers, kNoBody, true)->body, sensor);
  // This ray ends at y = 5, above the roof's top at 2.5.
  EXPECT_FALSE(w.RaycastDown({0, 10, 0}, 5));  // too short
  auto side = w.Raycast({-5, 2, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(side->point.x, -1.0f, 1e-3f);
}

TEST(PhysicsWorld, RaysMeetLargeBoxesExactly) {
  // Wheels read their suspension from rays: an error here shows as a bouncing car.
  PhysicsWorld w;
  RigidBodyDesc d;
  d.type = BodyType::Static;
  d.shapes = {ColliderShape::Box({600, 0.5f, 600})};
  d.position = {0, -0.5f, 0};
  w.CreateBody(d);
  for (float x : {0.0f, 0.37f, 123.4f}) {
    auto hit = w.RaycastDown({x, 0.7f, -x}, 2);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 0.7f, 1e-4f);
  }
}

TEST(PhysicsWorld, InterpolatedPoseBlendsThePreviousAndCurrentStep) {
  PhysicsWorld w;
  w.SetGravity({});
  RigidBodyDesc d = Ball({0, 0, 0});
  d.linearVelocity = {12, 0, 0};
  BodyId b = w.CreateBody(d);
  w.Step(kStep);
  w.Step(kStep);
  // 12 m/s moves 0.1 m per step: after two steps the previous pose is at 0.1 and the current one
  // at 0.2, so a factor of 0.5 gives 0.15.
  EXPECT_NEAR(w.InterpolatedPose(b, 0.0f).position.x, 0.1f, 1e-4f);
  EXPECT_NEAR(w.InterpolatedPose(b, 0.5f).position.x, 0.15f, 1e-4f);
  EXPECT_NEAR(w.InterpolatedPose(b, 1.0f).position.x, 0.2f, 1e-4f);
  // SetPose must replace the previous pose too, or factor 0 would return a place from before the
  // teleport.
  w.SetPose(b, {{5, 0, 0}, {}});  // a teleport does not smear
  EXPECT_NEAR(w.InterpolatedPose(b, 0.0f).position.x, 5.0f, 1e-4f);
}

TEST(PhysicsWorld, BodiesSwitchBetweenKinematicAndDynamic) {
  PhysicsWorld w;
  BodyId b = w.CreateBody(Ball({0, 10, 0}));
  StepFor(w, 0.5);
  w.SetKinematic(b, true);
  EXPECT_EQ(w.GetType(b), BodyType::Kinematic);
  const float y = w.GetPose(b).position.y;
  StepFor(w, 0.5);
  EXPECT_FLOAT_EQ(w.GetPose(b).position.y, y);
  w.SetPose(b, {{0, 20, 0}, {}});
  w.SetKinematic(b, false);
  EXPECT_EQ(w.GetType(b), BodyType::Dynamic);
  EXPECT_FLOAT_EQ(w.GetMass(b), 1.0f);
  StepFor(w, 0.5);
  EXPECT_LT(w.GetPose(b).position.y, 19.0f);
  // Half a second of fall from rest gives -4.9 m/s. The speed gained before the kinematic phase,
  // about as much again, must not come back.
  EXPECT_NEAR(w.GetLinearVelocity(b).y, -9.81f * 0.5f, 0.05f);
}

TEST(PhysicsWorld, ContinuousCollisionStopsFastBodiesAtThinWalls) {
  for (bool ccd : {false, true}) {
    SCOPED_TRACE(ccd ? "with CCD" : "without CCD");
    PhysicsWorld w;
    w.SetGravity({});
    RigidBodyDesc wall;
    wall.type = BodyType::Static;
    wall.shapes = {ColliderShape::Box({5, 5, 0.025f})};
    wall.position = {0, 0, 10};
    w.CreateBody(wall);
    RigidBodyDesc d = Ball({0, 0, 0}, 0.2f);
    // The ball moves 1.25 m per step, while its diameter and the wall together measure 0.45 m, so
    // overlap tests at step ends can miss the wall.
    d.linearVelocity = {0, 0, 150};
    d.continuousCollision = ccd;
    BodyId b = w.CreateBody(d);
    EXPECT_EQ(w.GetContinuousCollision(b), ccd);
    StepFor(w, 0.5);
    if (ccd)
      EXPECT_LT(w.GetPose(b).position.z, 10.0f);
    else
      EXPECT_GT(w.GetPose(b).position.z, 10.0f);  // the fault CCD is there for
  }
}

TEST(PhysicsWorld, DestroyedBodiesLeaveNoContactsBehind) {
  PhysicsWorld w;
  Floor(w);
  BodyId b = w.CreateBody(Ball({0, 0.5f, 0}));
  StepFor(w, 0.2);
  // Takes out the enter event of the first contact, so that an event found later would come from
  // the removal.
  w.DrainEvents();
  w.DestroyBody(b);
  EXPECT_FALSE(w.IsValid(b));
  StepFor(w, 0.2);
  EXPECT_TRUE(w.DrainEvents().empty());
  EXPECT_EQ(w.bodyCount(), 1);
}

}  // namespace
}  // namespace orv
