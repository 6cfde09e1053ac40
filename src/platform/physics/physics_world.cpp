/*
 * Wraps a Bullet dynamics world behind integer body ids. CreateBody builds a BodyRecord that owns
 * the Bullet body, its shapes and its mesh data; the other calls look that record up by id. Step
 * saves the old poses, lets Bullet advance, reads the new poses and then compares the contacts
 * with those of the step before, which fills the event queue that DrainEvents empties. Bullet
 * places a body at its centre of mass while callers speak of its origin, so poses and linear
 * velocities are converted on the way in and out.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/core/debug.h"
#include "platform/physics/physics_world_impl.h"

namespace orv {

namespace {

// A contact point closer than this counts as touching.
constexpr btScalar kTouchDistance = 0.01f;

// Runs the registered actions in the order they were added, before Bullet advances the bodies, so
// forces they apply count in the same step.
void PreTick(btDynamicsWorld* world, btScalar dt) {
  auto* impl = static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo());
  for (btActionInterface* action : impl->preStepActions) action->updateAction(world, dt);
}

// A body's group is the single bit of its layer: layer 3 becomes 8. Under Bullet's default filter
// two bodies collide only if each one's mask contains the other's group.
int FilterGroup(int layer) { return static_cast<int>(LayerBit(layer)); }
int FilterMask(std::uint32_t mask) { return static_cast<int>(mask); }

// Builds the Bullet shape without its local pose, which CreateBody applies through a compound.
// Mesh data goes into the record because Bullet keeps pointers to it.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, BodyRecord& r) {
  switch (s.type) {
    case ShapeType::Box:
      return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeType::Capsule:
      // Bullet wants the length of the cylinder between the caps: height 2 with radius 0.5 gives
      // 1. A height below the diameter gives 0, which leaves a sphere.
      return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
    case ShapeType::ConvexHull: {
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounding box update, which is then done once after the last
      // point.
      for (const Vector3& p : s.points) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      return hull;
    }
    case ShapeType::TriangleMesh: {
      assert(s.indices.size() % 3 == 0 && !s.indices.empty() &&
             "TriangleMesh needs three indices per triangle");
      // Bullet reads vertices and indices straight from these arrays, so they must neither be
      // resized nor freed while the shape exists.
      auto& verts = r.meshVertices.emplace_back();
      for (const Vector3& p : s.points) verts.insert(verts.end(), {p.x, p.y, p.z});
      auto& idx = r.meshIndices.emplace_back(s.indices.begin(), s.indices.end());
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(idx.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(idx.data());
      // The strides are in bytes and describe tightly packed triples, matching the three values
      // written per vertex and the three indices per triangle.
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(s.points.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(verts.data());
      part.m_vertexStride = 3 * sizeof(btScalar);
      auto array = std::make_unique<btTriangleIndexVertexArray>();
      array->addIndexedMesh(part, PHY_INTEGER);
      auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
      // Moving the pointer does not move the array it owns, so the address the shape holds stays
      // valid.
      r.meshes.push_back(std::move(array));
      return shape;
    }
  }
  return nullptr;
}

// Closest hit that honours layer masks, triggers and an ignored body.
struct FilteredRayCallback : btCollisionWorld::ClosestRayResultCallback {
  FilteredRayCallback(const btVector3& from, const btVector3& to, std::uint32_t layers,
                      const btCollisionObject* skip, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(layers), ignore(skip), hitTriggers(triggers) {
    // Makes rays against convex shapes use Bullet's GJK cast in place of its default subsimplex
    // cast.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  // Replaces Bullet's own group and mask test: only the target's layer bit matters here, not the
  // target's collision mask. With layerMask 8, a ray can hit bodies on layer 3 alone.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == ignore) return false;
    if (!hitTriggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
  }
  std::uint32_t layerMask;
  const btCollisionObject* ignore;
  bool hitTriggers;
};

}  // namespace

// ---- ColliderShape factories

ColliderShape ColliderShape::Box(Vector3 he, Vector3 at, Quaternion rot) {
  ColliderShape s;
  s.type = ShapeType::Box;
  s.halfExtents = he;
  s.localPosition = at;
  s.localRotation = rot;
  return s;
}
ColliderShape ColliderShape::Sphere(float radius, Vector3 at) {
  ColliderShape s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  s.localPosition = at;
  return s;
}
ColliderShape ColliderShape::Capsule(float radius, float height, Vector3 at, Quaternion rot) {
  ColliderShape s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.localPosition = at;
  s.localRotation = rot;
  return s;
}
ColliderShape ColliderShape::ConvexHull(std::vector<Vector3> points, Vector3 at) {
  ColliderShape s;
  s.type = ShapeType::ConvexHull;
  s.points = std::move(points);
  s.localPosition = at;
  return s;
}
ColliderShape ColliderShape::TriangleMesh(std::vector<Vector3> vertices,
                                          std::vector<std::uint32_t> indices) {
  ColliderShape s;
  s.type = ShapeType::TriangleMesh;
  // Vertices share the points field with convex hulls; the shape type tells MakeShape how to read
  // them.
  s.points = std::move(vertices);
  s.indices = std::move(indices);
  return s;
}

// ---- Impl

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet stores this pointer as the world's user info, where PreTick picks it up. The last
  // argument asks for the call before each internal step, not after it.
  world.setInternalTickCallback(&PreTick, this, true);
}

// The world holds plain pointers to the bodies, so they are taken out before the records that own
// them are freed.
PhysicsWorld::Impl::~Impl() {
  for (auto& [id, r] : bodies) world.removeRigidBody(r->body.get());
}

// Quiet lookup for ids that may be gone, such as those in an old contact pair or an ignore
// argument.
BodyRecord* PhysicsWorld::Impl::Find(BodyId id) const {
  auto it = bodies.find(id);
  return it == bodies.end() ? nullptr : it->second.get();
}

// Lookup for callers that expect a live body. With asserts compiled out an unknown id yields null,
// which is why callers still test the result and fall back to a default or do nothing.
BodyRecord* PhysicsWorld::Impl::Get(BodyId id) const {
  BodyRecord* r = Find(id);
  assert(r && "Body id is not (or no longer) in this world: check IsValid() before using it");
  return r;
}

// Group and mask are handed over only at this point, so a later change of either means removing
// the body and adding it again.
void PhysicsWorld::Impl::AddToWorld(BodyRecord& r) {
  world.addRigidBody(r.body.get(), FilterGroup(r.layer), FilterMask(r.mask));
}

void PhysicsWorld::Impl::AddPreStepAction(btActionInterface* action) {
  preStepActions.push_back(action);
}

void PhysicsWorld::Impl::RemovePreStepAction(btActionInterface* action) {
  // Takes out every entry for this action and keeps the order of the rest; an action that was not
  // registered changes nothing.
  preStepActions.erase(std::remove(preStepActions.begin(), preStepActions.end(), action),
                       preStepActions.end());
}

// Finds which pairs began or ended contact by comparing this step's pairs with those in touching.
// If touching holds (1,2) and (1,3) and this step finds (1,3) and (2,5), the result is an enter
// for (2,5) and an exit for (1,2). Both lists must be sorted and free of duplicates for the binary
// searches.
void PhysicsWorld::Impl::CollectContacts() {
  struct Touch {
    std::pair<BodyId, BodyId> key;
    btVector3 point, normal;  // normal from second towards first
  };
  std::vector<Touch> now;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const auto* o0 = m->getBody0();
    const auto* o1 = m->getBody1();
    const bool trigger = (o0->getCollisionFlags() | o1->getCollisionFlags()) &
                         btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Solid pairs count as touching across a gap of up to 0.01, while a trigger needs real contact
    // or overlap.
    const btScalar limit = trigger ? 0.0f : kTouchDistance;
    for (int c = 0; c < m->getNumContacts(); ++c) {
      const btManifoldPoint& p = m->getContactPoint(c);
      if (p.getDistance() > limit) continue;
      BodyId id0 = static_cast<BodyId>(o0->getUserIndex());
      BodyId id1 = static_cast<BodyId>(o1->getUserIndex());
      btVector3 normal = p.m_normalWorldOnB;  // points from body1 towards body0
      // The lower id goes first so that a pair has the same key whichever way round Bullet reports
      // it. The normal turns with the swap and so still points from the second body to the first.
      if (id0 > id1) {
        std::swap(id0, id1);
        normal = -normal;
      }
      now.push_back({{id0, id1}, p.getPositionWorldOnB(), normal});
      // One close enough point is all a pair needs, so the rest of the manifold is skipped.
      break;
    }
  }
  // Sorting puts equal keys side by side, which unique relies on. When several manifolds cover one
  // pair, a single touch remains, and which of their points it carries is not fixed.
  std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  now.erase(std::unique(now.begin(), now.end(),
                        [](const Touch& x, const Touch& y) { return x.key == y.key; }),
            now.end());

  auto makeEvent = [&](std::pair<BodyId, BodyId> key, bool enter, btVector3 point,
                       btVector3 normal) {
    BodyRecord* ra = Find(key.first);
    BodyRecord* rb = Find(key.second);
    // An event needs the user data of both records, so a pair with a missing body is dropped.
    if (!ra || !rb) return;
    const bool trig = ra->trigger || rb->trigger;
    // The normal is reversed with the sides to keep pointing from b towards a. If both bodies are
    // triggers, the lower id stays first.
    if (trig && !ra->trigger) {  // the trigger goes first
      std::swap(ra, rb);
      normal = -normal;
    }
    PhysicsEvent e;
    e.type = trig ? (enter ? PhysicsEventType::TriggerEnter : PhysicsEventType::TriggerExit)
                  : (enter ? PhysicsEventType::CollisionEnter : PhysicsEventType::CollisionExit);
    e.a = ra->id;
    e.b = rb->id;
    e.userA = ra->user;
    e.userB = rb->user;
    e.userIdA = ra->userId;
    e.userIdB = rb->userId;
    if (enter) {
      e.point = FromBt(point);
      e.normal = FromBt(normal);
    }
    events.push_back(e);
  };

  std::vector<std::pair<BodyId, BodyId>> keys;
  keys.reserve(now.size());
  // The keys come out sorted because now is, and that order carries over into touching for the
  // next step and for AreTouching.
  for (const Touch& t : now) {
    keys.push_back(t.key);
    if (!std::binary_search(touching.begin(), touching.end(), t.key))
      makeEvent(t.key, true, t.point, t.normal);
  }
  for (const auto& old : touching) {
    if (!std::binary_search(keys.begin(), keys.end(), old))
      makeEvent(old, false, btVector3(0, 0, 0), btVector3(0, 0, 0));
  }
  touching = std::move(keys);
}

// ---- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

double PhysicsWorld::fixedStep() const { return impl_->fixedStep; }

// Only records the value for fixedStep() to return; Step advances by the dt it is given.
void PhysicsWorld::SetFixedStep(double seconds) {
  assert(seconds > 0.0 && "The fixed step must be positive (e.g. 1.0 / 120)");
  impl_->fixedStep = seconds;
}

// The order matters: prev must take over curr before Bullet moves anything, and curr is read
// afterwards, so the two poses that InterpolatedPose blends lie exactly one step apart. Static
// bodies are skipped, as their poses change only through SetPose.
void PhysicsWorld::Step(double dt) {
  for (auto& [id, r] : impl_->bodies) {
    if (r->type != BodyType::Static) r->prev = r->curr;
  }
  // maxSubSteps 0: Bullet takes exactly one step of dt and does no interpolation of its own.
  impl_->world.stepSimulation(static_cast<btScalar>(dt), 0);
  for (auto& [id, r] : impl_->bodies) {
    if (r->type != BodyType::Static) r->curr = r->OriginPose();
  }
  impl_->CollectContacts();
  ++impl_->steps;
}

std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
  impl_->world.setGravity(ToBt(g));
  // Each Bullet body keeps its own gravity, and the world's call passes over sleeping bodies. This
  // loop reaches those as well, without waking them.
  for (auto& [id, r] : impl_->bodies) {
    if (r->type == BodyType::Dynamic) r->body->setGravity(ToBt(g));
  }
}

// Builds the record in dependency order: shape, inertia, Bullet body, flags, velocities, and only
// then entry into the world. The description needs at least one shape.
BodyId PhysicsWorld::CreateBody(const RigidBodyDesc& d) {
  assert(!d.shapes.empty() && "A body needs at least one ColliderShape in RigidBodyDesc::shapes");
  assert(d.layer >= 0 && d.layer < 32 && "Layers are 0..31");
  auto r = std::make_unique<BodyRecord>();
  r->id = impl_->nextId++;
  r->type = d.type;
  r->trigger = d.isTrigger;
  r->layer = d.layer;
  r->mask = d.collisionMask;
  r->user = d.user;
  r->userId = d.userId;
  r->com.setOrigin(ToBt(d.centerOfMass));

  const bool offsetCom = d.centerOfMass.sqrMagnitude() > 0.0f;
  const ColliderShape& first = d.shapes.front();
  // A lone shape at the origin can serve directly. Any local pose or shifted centre of mass needs
  // a compound, because Bullet takes a shape's own origin as the centre of mass.
  const bool plain = d.shapes.size() == 1 && !offsetCom && first.localPosition == Vector3{} &&
                     first.localRotation == Quaternion{};
  assert((d.type == BodyType::Static ||
          std::none_of(d.shapes.begin(), d.shapes.end(),
                       [](const ColliderShape& s) { return s.type == ShapeType::TriangleMesh; })) &&
         "Triangle meshes are for static bodies; use ConvexHull on moving ones");
  if (plain) {
    r->shape = MakeShape(first, *r);
  } else {
    auto compound = std::make_unique<btCompoundShape>();
    for (const ColliderShape& s : d.shapes) {
      auto child = MakeShape(s, *r);
      // Children are placed relative to the centre of mass. With the centre at y = -0.5, a shape
      // at y = 0.2 ends up at y = 0.7 in the compound.
      btTransform local(ToBt(s.localRotation), ToBt(s.localPosition - d.centerOfMass));
      compound->addChildShape(local, child.get());
      // The compound only points to its children, so the record owns them.
      r->children.push_back(std::move(child));
    }
    r->shape = std::move(compound);
  }

  // Bullet treats mass 0 as immovable, so a dynamic body gets at least 0.001.
  r->mass = d.type == BodyType::Dynamic ? std::max(d.mass, 1e-3f) : 0.0f;
  if (d.type != BodyType::Static)
    r->shape->calculateLocalInertia(std::max(d.mass, 1e-3f), r->localInertia);
  btRigidBody::btRigidBodyConstructionInfo info(r->mass, nullptr, r->shape.get(),
                                                r->mass > 0 ? r->localInertia : btVector3(0, 0, 0));
  // Shifts from the caller's origin to the centre of mass. An unrotated body at y = 1 with its
  // centre at y = -0.5 starts at y = 0.5 for Bullet.
  info.m_startWorldTransform = ToBt(Pose{d.position, d.rotation.normalized()}) * r->com;
  info.m_linearDamping = d.linearDamping;
  info.m_angularDamping = d.angularDamping;
  info.m_friction = d.friction;
  info.m_restitution = d.restitution;
  r->body = std::make_unique<btRigidBody>(info);
  // Lets CollectContacts and Raycast get from a Bullet object back to its BodyId.
  r->body->setUserIndex(static_cast<int>(r->id));
  int flags = r->body->getCollisionFlags();
  if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (d.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  r->body->setCollisionFlags(flags);
  if (d.type == BodyType::Kinematic || !d.allowSleep)
    r->body->setActivationState(DISABLE_DEACTIVATION);
  if (d.type == BodyType::Dynamic) {
    r->body->setLinearVelocity(ToBt(d.linearVelocity));
    r->body->setAngularVelocity(ToBt(d.angularVelocity));
  }
  // Equal poses make InterpolatedPose return the start pose until the first step has run.
  r->curr = r->prev = r->OriginPose();
  impl_->AddToWorld(*r);
  // Copied out first, since r is empty once it has moved into the map.
  const BodyId id = r->id;
  impl_->bodies.emplace(id, std::move(r));
  // Has to follow the insertion, because the call looks the body up by id.
  if (d.continuousCollision) SetContinuousCollision(id, true);
  return id;
}

// Unknown ids are ignored, so destroying twice does no harm. Pairs with this body leave touching
// as well, so its contacts end without an exit event, while events already queued stay and may
// still name the id. Removing entries keeps touching sorted.
void PhysicsWorld::DestroyBody(BodyId id) {
  BodyRecord* r = impl_->Find(id);
  if (!r) return;
  impl_->world.removeRigidBody(r->body.get());
  auto& t = impl_->touching;
  t.erase(std::remove_if(t.begin(), t.end(),
                         [id](const auto& k) { return k.first == id || k.second == id; }),
          t.end());
  impl_->bodies.erase(id);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

Pose PhysicsWorld::GetPose(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r ? FromBt(r->OriginPose()) : Pose{};
}

// Teleports the body and leaves its velocities as they are. Setting prev and curr alike makes
// InterpolatedPose jump to the new place and not glide there.
void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
  BodyRecord* r = impl_->Get(id);
  if (!r) return;
  btTransform origin = ToBt(Pose{pose.position, pose.rotation.normalized()});
  btTransform t = origin * r->com;
  r->body->setWorldTransform(t);
  r->body->setInterpolationWorldTransform(t);
  r->prev = r->curr = origin;
  // Refreshes the broadphase box at once, so a raycast before the next step finds the body at its
  // new place.
  impl_->world.updateSingleAabb(r->body.get());
  r->body->activate(true);
}

// Alpha 0 gives the pose before the last step and 1 the pose after it: from x = 2 to x = 4, alpha
// 0.25 gives 2.5. Values outside that range are clamped, so motion is not extrapolated.
Pose PhysicsWorld::InterpolatedPose(BodyId id, float alpha) const {
  BodyRecord* r = impl_->Get(id);
  if (!r) return {};
  alpha = Mathf::Clamp01(alpha);
  Pose p;
  p.position = FromBt(r->prev.getOrigin().lerp(r->curr.getOrigin(), alpha));
  p.rotation = FromBt(r->prev.getRotation().slerp(r->curr.getRotation(), alpha));
  return p;
}

Vector3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  if (!r) return {};
  // Bullet keeps the velocity of the centre of mass; callers mean the origin's.
  return FromBt(r->body->getVelocityInLocalPoint(r->OriginPose().getOrigin() -
                                                 r->body->getCenterOfMassPosition()));
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vector3 v) {
  BodyRecord* r = impl_->Get(id);
  if (!r || r->type != BodyType::Dynamic) return;
  btVector3 rel = r->OriginPose().getOrigin() - r->body->getCenterOfMassPosition();
  // Inverse of GetLinearVelocity: the part of the origin's motion that comes from spin is
  // subtracted, leaving the velocity of the centre of mass. With an offset centre, set the angular
  // velocity first, because changing it later changes the origin's velocity too.
  r->body->setLinearVelocity(ToBt(v) - r->body->getAngularVelocity().cross(rel));
  r->body->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r ? FromBt(r->body->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 w) {
  BodyRecord* r = impl_->Get(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->setAngularVelocity(ToBt(w));
  r->body->activate(true);
}

// The point is in world space. The result is the centre of mass velocity plus what the spin adds
// at that distance from it.
Vector3 PhysicsWorld::GetPointVelocity(BodyId id, Vector3 p) const {
  BodyRecord* r = impl_->Get(id);
  if (!r) return {};
  return FromBt(r->body->getVelocityInLocalPoint(ToBt(p) - r->body->getCenterOfMassPosition()));
}

// Acts through the centre of mass and so causes no spin. Bullet gathers forces until the next step
// uses them. The body is woken because a sleeping one would not respond; static and kinematic
// bodies ignore the call.
void PhysicsWorld::AddForce(BodyId id, Vector3 f) {
  BodyRecord* r = impl_->Get(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->applyCentralForce(ToBt(f));
  r->body->activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vector3 f, Vector3 p) {
  BodyRecord* r = impl_->Get(id);
  if (!r || r->type != BodyType::Dynamic) return;
  // Bullet expects the lever arm from the centre of mass, not a world position. A force exactly at
  // that centre produces no torque.
  r->body->applyForce(ToBt(f), ToBt(p) - r->body->getCenterOfMassPosition());
  r->body->activate(true);
}

void PhysicsWorld::AddImpulse(BodyId id, Vector3 j) {
  BodyRecord* r = impl_->Get(id);
  if (!r || r->type != BodyType::Dynamic) return;
  // Changes the velocity at once, without waiting for a step: 600 N s on 1200 kg adds 0.5 m/s.
  r->body->applyCentralImpulse(ToBt(j));
  r->body->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 t) {
  BodyRecord* r = impl_->Get(id);
  if (!r || r->type != BodyType::Dynamic) return;
  r->body->applyTorque(ToBt(t));
  r->body->activate(true);
}

BodyType PhysicsWorld::GetType(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r ? r->type : BodyType::Static;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  BodyRecord* r = impl_->Get(id);
  if (!r || r->type == BodyType::Static) return;
  const BodyType want = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  if (r->type == want) return;
  btRigidBody* b = r->body.get();
  // Bullet sorts a body into its lists when it is added, so the body is out of the world while its
  // flags and mass change. AddToWorld below enters it again under the same layer and mask.
  impl_->world.removeRigidBody(b);
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->clearForces();
  if (kinematic) {
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setActivationState(DISABLE_DEACTIVATION);
  } else {
    b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setMassProps(r->mass, r->localInertia);
    // The plain setActivationState call cannot leave DISABLE_DEACTIVATION, so the state is forced.
    b->forceActivationState(ACTIVE_TAG);
  }
  b->updateInertiaTensor();
  r->type = want;
  impl_->AddToWorld(*r);
  // Bullet stores gravity as a force scaled by mass, so this comes after the mass is set.
  if (!kinematic) b->setGravity(impl_->world.getGravity());
}

float PhysicsWorld::GetMass(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r ? r->mass : 0.0f;
}

// Inertia depends on mass, so both change together. For a kinematic body they are only stored, and
// SetKinematic applies them when it turns dynamic.
void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyRecord* r = impl_->Get(id);
  if (!r || r->type == BodyType::Static) return;
  assert(mass > 0.0f && "Mass must be positive; make the body kinematic to pin it");
  r->shape->calculateLocalInertia(mass, r->localInertia);
  r->mass = mass;
  if (r->type == BodyType::Dynamic) {
    r->body->setMassProps(mass, r->localInertia);
    // Setting the mass changes only the local inertia; this brings the world-space tensor in line
    // with it.
    r->body->updateInertiaTensor();
  }
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
  BodyRecord* r = impl_->Get(id);
  if (r) r->body->setDamping(linear, angular);
}

void PhysicsWorld::SetContinuousCollision(BodyId id, bool on) {
  BodyRecord* r = impl_->Get(id);
  if (!r) return;
  if (!on) {
    r->body->setCcdMotionThreshold(0);
    r->body->setCcdSweptSphereRadius(0);
    return;
  }
  // Sweep once a step moves the body by more than a fraction of its smallest
  // extent; the swept sphere fits inside the shape.
  btVector3 lo, hi;
  // The identity pose gives the size along the body's own axes. A box of 0.4 by 1 by 2 has a
  // smallest side of 0.4, so sweeping starts at 0.1 per step, which is 12 m/s at 120 steps a
  // second. The sphere radius is 0.16, less than half that side.
  r->shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  btScalar smallest = std::min(size.x(), std::min(size.y(), size.z()));
  r->body->setCcdMotionThreshold(smallest * 0.25f);
  r->body->setCcdSweptSphereRadius(smallest * 0.4f);
}

bool PhysicsWorld::GetContinuousCollision(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  // A threshold above zero is itself the mark that sweeping is on; no separate flag is kept.
  return r && r->body->getCcdMotionThreshold() > 0;
}

Vector3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r ? FromBt(r->com.getOrigin()) : Vector3{};
}

int PhysicsWorld::GetLayer(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r ? r->layer : 0;
}

void PhysicsWorld::SetLayer(BodyId id, int layer, std::uint32_t mask) {
  BodyRecord* r = impl_->Get(id);
  if (!r) return;
  assert(layer >= 0 && layer < 32 && "Layers are 0..31");
  // Bullet copies group and mask into its broadphase entry on adding, so new values take effect
  // only through removal and re-entry.
  impl_->world.removeRigidBody(r->body.get());
  r->layer = layer;
  r->mask = mask;
  impl_->AddToWorld(*r);
}

void* PhysicsWorld::GetUser(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r ? r->user : nullptr;
}

int PhysicsWorld::GetUserId(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r ? r->userId : 0;
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
  BodyRecord* r = impl_->Get(id);
  return r && r->trigger;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                BodyId ignore, bool hitTriggers) const {
  // Normalizing makes maxDistance a true length whatever the length of the direction passed in. A
  // zero direction or a distance of zero or less counts as no hit.
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0.0f || maxDistance <= 0.0f) return std::nullopt;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * maxDistance);
  // Uses Find and not Get because kNoBody, or a body already destroyed, is acceptable here and
  // simply means nothing is skipped.
  BodyRecord* skip = impl_->Find(ignore);
  FilteredRayCallback cb(from, to, layerMask, skip ? skip->body.get() : nullptr, hitTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.body = static_cast<BodyId>(cb.m_collisionObject->getUserIndex());
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  // Bullet reports the hit as a fraction of the ray: 0.25 on a ray of 40 is a distance of 10.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  if (BodyRecord* r = impl_->Find(hit.body)) {
    hit.user = r->user;
    hit.userId = r->userId;
  }
  return hit;
}

// Swapping hands over the whole queue and leaves it empty. Events pile up over several steps until
// this is called, in step order, with the enters of a step before its exits.
std::vector<PhysicsEvent> PhysicsWorld::DrainEvents() {
  std::vector<PhysicsEvent> out;
  out.swap(impl_->events);
  return out;
}

// Orders the ids as CollectContacts does, so the arguments may come either way round. The answer
// is as of the last Step, less the pairs of bodies destroyed since.
bool PhysicsWorld::AreTouching(BodyId a, BodyId b) const {
  auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  return std::binary_search(impl_->touching.begin(), impl_->touching.end(), key);
}

}  // namespace orv
