#pragma once
// Plain data shared by the physics world and its users: body handles, collider
// shapes, body descriptions, ray hits and contact events. No Bullet types here,
// so game code can include it.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace orv {

// A body of a PhysicsWorld. 0 is never a valid body.
using BodyId = std::uint32_t;
inline constexpr BodyId kNoBody = 0;

// Layers 0..31; masks are bit sets of layers.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

enum class ShapeType { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

// One collider shape with its pose relative to the body's origin.
struct ColliderShape {
  ShapeType type = ShapeType::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // Box
  float radius = 0.5f;                    // Sphere, Capsule
  float height = 2.0f;                    // Capsule: total height along local Y, caps included
  std::vector<Vector3> points;            // ConvexHull, TriangleMesh vertices
  std::vector<std::uint32_t> indices;     // TriangleMesh: three per triangle
  Vector3 localPosition;
  Quaternion localRotation;

  static ColliderShape Box(Vector3 halfExtents, Vector3 at = {}, Quaternion rot = {});
  static ColliderShape Sphere(float radius, Vector3 at = {});
  static ColliderShape Capsule(float radius, float height, Vector3 at = {}, Quaternion rot = {});
  static ColliderShape ConvexHull(std::vector<Vector3> points, Vector3 at = {});
  // Static bodies only: a triangle soup for terrain and tracks.
  static ColliderShape TriangleMesh(std::vector<Vector3> vertices,
                                    std::vector<std::uint32_t> indices);
};

enum class BodyType {
  Static,     // never moves; mass is ignored
  Dynamic,    // moved by forces and contacts
  Kinematic,  // moved only by SetPose; pushes dynamic bodies, is not pushed
};

struct RigidBodyDesc {
  BodyType type = BodyType::Dynamic;
  std::vector<ColliderShape> shapes;  // several shapes make a compound body
  float mass = 1.0f;                  // kg, Dynamic only
  Vector3 centerOfMass;               // offset from the body's origin, body space
  Vector3 position;
  Quaternion rotation;
  Vector3 linearVelocity;
  Vector3 angularVelocity;  // rad/s about world axes (left-hand rule)
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  float friction = 0.6f;
  float restitution = 0.0f;
  // Sweeps fast bodies so they cannot pass through thin walls between steps.
  bool continuousCollision = false;
  // A trigger reports enter/exit and never pushes anything.
  bool isTrigger = false;
  // A dynamic body may fall asleep after resting for a while; cars keep awake.
  bool allowSleep = true;
  int layer = 0;                             // 0..31
  std::uint32_t collisionMask = kAllLayers;  // layers this body collides with
  void* user = nullptr;                      // handed back in hits and events
  int userId = 0;
};

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

struct RaycastHit {
  BodyId body = kNoBody;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  void* user = nullptr;
  int userId = 0;
};

enum class PhysicsEventType { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// One pair starting or ending contact. Both sides are named so the frame loop
// can tell each of them about the other. For trigger events `a` is the trigger.
struct PhysicsEvent {
  PhysicsEventType type = PhysicsEventType::CollisionEnter;
  BodyId a = kNoBody;
  BodyId b = kNoBody;
  void* userA = nullptr;
  void* userB = nullptr;
  int userIdA = 0;
  int userIdB = 0;
  Vector3 point;   // a contact point at enter (world); zero at exit
  Vector3 normal;  // from b towards a at enter
};

}  // namespace orv
