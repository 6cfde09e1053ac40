#pragma once
// Bullet side of PhysicsWorld, shared with the car model of this folder.
// Includes Bullet: never include it from game code.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/physics_world.h"

namespace orv {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) {
  return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

struct BodyRecord {
  BodyId id = kNoBody;
  BodyType type = BodyType::Dynamic;
  bool trigger = false;
  int layer = 0;
  std::uint32_t mask = kAllLayers;
  void* user = nullptr;
  int userId = 0;
  float mass = 0.0f;
  btVector3 localInertia{0, 0, 0};
  // Bullet places the body at its centre of mass: bulletPose = origin * com.
  btTransform com = btTransform::getIdentity();
  btTransform prev = btTransform::getIdentity();  // origin poses for interpolation
  btTransform curr = btTransform::getIdentity();
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
  std::vector<std::vector<btScalar>> meshVertices;
  std::vector<std::vector<int>> meshIndices;

  btTransform OriginPose() const { return body->getWorldTransform() * com.inverse(); }
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  BodyRecord* Find(BodyId id) const;
  // Find() for calls that must name a live body.
  BodyRecord* Get(BodyId id) const;
  void AddToWorld(BodyRecord& r);
  void CollectContacts();

  // Actions run at the start of each step, before gravity and contacts are
  // solved, so that their forces are part of the same step the caller reads.
  void AddPreStepAction(btActionInterface* action);
  void RemovePreStepAction(btActionInterface* action);

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  double fixedStep = PhysicsWorld::kDefaultFixedStep;
  std::uint64_t steps = 0;
  BodyId nextId = 1;
  std::map<BodyId, std::unique_ptr<BodyRecord>> bodies;  // ordered, so runs repeat exactly
  std::vector<btActionInterface*> preStepActions;
  std::vector<std::pair<BodyId, BodyId>> touching;  // sorted, first < second
  std::vector<PhysicsEvent> events;
};

}  // namespace orv
