/*
 * Drives a car as one rigid body pushed by impulses at four ray-cast wheels. Impl is registered as
 * a pre-step action, and its Step turns the inputs into a steering angle and drivetrain torque,
 * finds each wheel's load from its spring, then solves tyre friction within that load. The
 * resulting wheel speeds feed the drivetrain on the next step, so the stages depend on their
 * order. ApplyParams derives spring rates and wheel data from the parameters and has to run after
 * they change, while UpdateVisuals only turns the current state into wheel poses.
 */
#include "platform/physics/car_simulation.h"

#include <BulletDynamics/Dynamics/btActionInterface.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/physics_world_impl.h"

namespace orv {

namespace {

// Used to size the springs, not to pull the car down. If the world's gravity differs, the car
// settles at another compression than suspensionTarget.
constexpr float kGravity = 9.81f;
constexpr float kWheelInertia = 1.2f;  // kg m^2, only for wheels spinning in the air
// Each wheel's impulse changes the velocity the other wheels see, so the friction solve repeats to
// let them agree.
constexpr int kFrictionIterations = 4;

// The chassis: a tapered lower body and a cabin, as one convex hull.
std::vector<Vector3> ChassisHull() {
  // Points are in body space and mirrored over x, sixteen in all. The lowest sit at 0.24 above the
  // origin, which leaves the ground clearance, and the hull does not scale with wheelbase or
  // track.
  std::vector<Vector3> pts;
  for (float x : {-1.0f, 1.0f}) {
    pts.push_back({0.78f * x, 0.24f, 1.80f});
    pts.push_back({0.78f * x, 0.24f, -1.80f});
    pts.push_back({0.80f * x, 0.50f, 2.05f});
    pts.push_back({0.80f * x, 0.50f, -2.05f});
    pts.push_back({0.80f * x, 0.85f, 1.95f});
    pts.push_back({0.80f * x, 0.85f, -2.00f});
    pts.push_back({0.66f * x, 1.36f, 0.55f});
    pts.push_back({0.66f * x, 1.36f, -0.95f});
  }
  return pts;
}

float CamberGrip(float camberDeg) {
  // A little negative camber helps in bends; a lot costs grip.
  float c = std::fabs(camberDeg);
  // Both branches give 1.048 at 4 degrees, so there is no jump. At 10 degrees the result is 1.048
  // - 0.15 = 0.898, and the 0.7 floor takes over just below 18. The sign of the camber makes no
  // difference.
  float g = c <= 4.0f ? 1.0f + 0.012f * c : 1.048f - 0.025f * (c - 4.0f);
  return std::max(g, 0.7f);
}

}  // namespace

// inputs and counterSteer point at the public fields of the owning CarSimulation, so that object
// must stay at its address. rec is looked up once after the body is created, and Step and
// UpdateVisuals dereference it unchecked, so it has to be set before either runs.
struct CarSimulation::Impl : btActionInterface {
  Impl(PhysicsWorld& w, const CarParams& p) : world(w), params(p), drivetrain(p) {}

  void updateAction(btCollisionWorld*, btScalar dt) override { Step(static_cast<float>(dt)); }
  void debugDraw(btIDebugDraw*) override {}

  void Step(float dt);
  void ApplyParams();
  void UpdateVisuals();
  float DriftAngle() const;
  btRigidBody* body() const { return rec->body.get(); }

  PhysicsWorld& world;
  CarParams params;
  Drivetrain drivetrain;
  CarInputs* inputs = nullptr;
  bool* counterSteer = nullptr;
  BodyId id = kNoBody;
  BodyRecord* rec = nullptr;
  std::uint32_t mask = kAllLayers;
  std::array<WheelState, 4> wheels{};
  std::array<float, 4> springRate{};
  std::array<float, 4> damperRate{};
  std::array<float, 4> staticLoad{};
  std::array<float, 4> length{};  // hardpoint to wheel centre, may be negative on the bump stop
  std::array<bool, 4> sliding{};  // tyre broke loose: kinetic grip until it slows its slide
  float steer = 0;
  float transportTimer = 0;
  bool hold = false;
};

// Recomputes all per-wheel data from params; the front and left flags must already be set. It also
// rewrites each radius from its axle, so a value from SetWheelRadius lasts only until the next
// call.
void CarSimulation::Impl::ApplyParams() {
  // Lever rule: a centre of mass further forward loads the front axle more. With a wheelbase of
  // 2.6 and z = 0.13 the share is (0.13 + 1.3) / 2.6 = 0.55. The clamp keeps some load on both
  // axles, so no spring rate becomes zero.
  const float frontShare = Mathf::Clamp(
      (params.centerOfMass.z + params.wheelbase * 0.5f) / params.wheelbase, 0.1f, 0.9f);
  for (int i = 0; i < 4; ++i) {
    WheelState& w = wheels[i];
    const AxleParams& axle = w.front ? params.front : params.rear;
    w.radius = axle.radius;
    w.camber = axle.camber;
    w.suspensionDistance = axle.suspensionDistance <= 0.01f ? 0.05f : axle.suspensionDistance;
    w.hardpoint = {(w.left ? -0.5f : 0.5f) * params.track, params.hardpointHeight,
                   (w.front ? 0.5f : -0.5f) * params.wheelbase};
    staticLoad[i] = params.mass * kGravity * (w.front ? frontShare : 1.0f - frontShare) * 0.5f;
    const float target = Mathf::Clamp(params.suspensionTarget, 0.1f, 0.9f);
    // Chosen so that the spring carries the wheel's static load at the target compression. For
    // 2575 N, a target of 0.5 and 0.2 m of travel, the rate is 2575 / 0.1 = 25750 N/m.
    springRate[i] = staticLoad[i] / (target * w.suspensionDistance);
    const float cornerMass = staticLoad[i] / kGravity;
    // 2 * sqrt(k * m) is critical damping, so a dampingRatio of 1 returns without overshoot and
    // smaller values bounce more.
    damperRate[i] = 2.0f * params.dampingRatio * std::sqrt(springRate[i] * cornerMass);
  }
  drivetrain.SetParams(params);
}

float CarSimulation::Impl::DriftAngle() const {
  const btTransform t = rec->OriginPose();
  const btMatrix3x3& r = t.getBasis();
  const btVector3 up = r.getColumn(1);
  // Measured at the body origin rather than the centre of mass, so yaw rotation contributes when
  // the two are apart. Moving 1 m/s right and 10 m/s forward gives about 0.1 rad; driving straight
  // backwards gives an angle near pi in size.
  btVector3 v = body()->getVelocityInLocalPoint(t.getOrigin() - body()->getCenterOfMassPosition());
  v -= up * v.dot(up);
  if (v.length2() < 1.0f) return 0.0f;  // no meaningful direction below 1 m/s
  return std::atan2(v.dot(r.getColumn(0)), v.dot(r.getColumn(2)));
}

void CarSimulation::Impl::Step(float dt) {
  // A body that is not dynamic gets no forces, but its wheel poses still follow it. The transport
  // countdown stands still meanwhile.
  if (rec->type != BodyType::Dynamic || dt <= 0.0f) {
    UpdateVisuals();
    return;
  }
  btRigidBody* b = body();
  const btTransform t = rec->OriginPose();
  const btMatrix3x3& basis = t.getBasis();
  const btVector3 right = basis.getColumn(0);
  const btVector3 up = basis.getColumn(1);
  const btVector3 fwd = basis.getColumn(2);
  // Bullet takes impulse and velocity points as offsets from the centre of mass, hence the "- com"
  // in the calls below.
  const btVector3 com = b->getCenterOfMassPosition();
  const btVector3 vel = b->getLinearVelocity();
  const float speedNow = vel.length();
  const float vForward = vel.dot(fwd);
  const CarInputs in = *inputs;

  // Steering: less lock at speed, plus the counter-steer that catches a slide.
  const float speedShare = Mathf::Clamp01(std::fabs(vForward) * 3.6f / 120.0f);
  // The reduction is complete at 120 km/h. At 60 km/h, with highSpeedSteer 0.5 and a 30 degree
  // maximum, the lock is 30 * 0.75 = 22.5 degrees.
  const float lock = params.maxSteerAngle * Mathf::Lerp(1.0f, params.highSpeedSteer, speedShare);
  float target = Mathf::Clamp(in.steer, -1.0f, 1.0f) * lock;
  if (*counterSteer && vForward > 3.0f) {
    // Drift angle and steering are both positive to the right, so adding them turns the front
    // wheels towards the direction of travel. With an assist of 0.9, a 0.2 rad drift adds about 10
    // degrees.
    target += params.counterSteerAssist * DriftAngle() * Mathf::Rad2Deg;
  }
  // Limited by the full angle, not the speed-reduced lock, so that counter-steer can go beyond
  // what the driver gets at speed.
  target = Mathf::Clamp(target, -params.maxSteerAngle, params.maxSteerAngle);
  steer = Mathf::MoveTowards(steer, target, params.steerSpeed * dt);

  // Drivetrain, fed by the driven wheels' speed of the previous step.
  const float rearDrive = 1.0f - Mathf::Clamp01(params.frontDrive);
  // The four weights add up to 1, making this a mean wheel speed. With frontDrive 0, rear wheels
  // at 20 and 24 rad/s give 22.
  float driven = 0;
  for (const WheelState& w : wheels)
    driven += w.angularVelocity * (w.front ? 1.0f - rearDrive : rearDrive) * 0.5f;
  Drivetrain::Output drive = drivetrain.Update({in.throttle, in.brake, vForward, driven}, dt);
  if (transportTimer > 0.0f) drive = {};

  // Suspension.
  std::array<float, 4> load{};
  std::array<btVector3, 4> bottom{};
  std::array<btVector3, 4> groundVel{};
  for (int i = 0; i < 4; ++i) {
    WheelState& w = wheels[i];
    const btVector3 hp = t * ToBt(w.hardpoint);
    const float above = w.radius;  // look a wheel radius above the hardpoint, for kerbs
    // The ray runs from a radius above the hardpoint to the tyre's lowest point at full extension.
    // With radius 0.3 and travel 0.2 it is 0.8 long, and a hit at 0.7 means a suspension length of
    // 0.1.
    const float reach = above + w.suspensionDistance + w.radius;
    auto hit = world.Raycast(FromBt(hp + up * above), FromBt(-up), reach, mask, id);
    w.grounded = false;
    length[i] = w.suspensionDistance;
    groundVel[i] = btVector3(0, 0, 0);
    if (hit) {
      const float len = hit->distance - above - w.radius;
      if (len <= w.suspensionDistance) {
        w.grounded = true;
        length[i] = len;
        w.contactPoint = hit->point;
        w.contactNormal = hit->normal;
        w.groundBody = hit->body;
        // Damping and friction use velocity relative to the ground, so the car is carried along by
        // a moving platform instead of sliding on it.
        if (world.GetType(hit->body) != BodyType::Static)
          groundVel[i] = ToBt(world.GetPointVelocity(hit->body, hit->point));
      }
    }
    if (!w.grounded) w.groundBody = kNoBody;
    bottom[i] = hp - up * (length[i] + w.radius);
    if (!w.grounded) continue;
    const float x = w.suspensionDistance - length[i];
    const btVector3 hpVel = b->getVelocityInLocalPoint(hp - com) - groundVel[i];
    const float xDot = -hpVel.dot(up);
    // xDot is positive while the suspension compresses, so the damper adds to the spring then and
    // takes from it on the rebound.
    float f = springRate[i] * x + damperRate[i] * xDot;
    if (length[i] < 0.0f) f += 10.0f * springRate[i] * -length[i];  // bump stop
    // The lower bound keeps the suspension from pulling the car down on rebound; the upper one
    // caps the kick of a hard landing.
    load[i] = Mathf::Clamp(f, 0.0f, 20.0f * staticLoad[i]);
  }
  for (int axle = 0; axle < 2; ++axle) {
    const int l = axle * 2, r = l + 1;
    if (!wheels[l].grounded || !wheels[r].grounded) continue;
    const float bar = (axle == 0 ? params.front : params.rear).antiRoll;
    // With a bar of 9000 and lengths of 0.08 left and 0.12 right, 360 N moves from the right wheel
    // to the left. Relies on the left wheel having the even index.
    const float f = bar * (length[r] - length[l]);  // the more compressed side pushes harder
    load[l] = std::max(0.0f, load[l] + f);
    load[r] = std::max(0.0f, load[r] - f);
  }
  int grounded = 0;
  btVector3 normalSum(0, 0, 0);
  // Applied only after all four loads are known, because an impulse changes the body velocity at
  // once and would alter the damper force of the wheels after it.
  for (int i = 0; i < 4; ++i) {
    wheels[i].load = load[i];
    if (!wheels[i].grounded) continue;
    ++grounded;
    normalSum += ToBt(wheels[i].contactNormal);
    b->applyImpulse(up * (load[i] * dt), bottom[i] - com);
  }

  // Tyres: each wheel is a small friction constraint whose limits come from the
  // tyre curve and the pedals, shared within the friction circle.
  struct Patch {
    btVector3 f, s, at;
    // Drive, limits and totals are impulses, already multiplied by dt. mLong and mSide are the
    // effective masses that turn a velocity at the contact into the impulse that cancels it.
    float mLong, mSide, drive, longLimit, sideLimit, circle, totLong, totSide;
    bool locked;
  };
  std::array<Patch, 4> patch{};
  const float brakeNorm = drive.brakePedal;
  const bool handbrakeLock = in.handbrake > 0.5f;
  for (int i = 0; i < 4; ++i) {
    WheelState& w = wheels[i];
    Patch& p = patch[i];
    p = {};
    w.forwardSlip = w.sidewaysSlip = 0;
    if (!w.grounded) continue;
    const btVector3 n = ToBt(w.contactNormal);
    const float steerRad = w.front ? steer * Mathf::Deg2Rad : 0.0f;
    btVector3 heading = fwd * std::cos(steerRad) + right * std::sin(steerRad);
    // The heading is flattened into the contact plane, so friction acts along the ground on
    // slopes. The cross product below then points to the car's right.
    p.f = (heading - n * heading.dot(n)).normalized();
    p.s = n.cross(p.f);
    const float height = (com - bottom[i]).dot(up);
    // Raising the point of attack shortens the lever that rolls the body: 0 puts it level with the
    // centre of mass, 1 at the ground. At a height of 0.5 and an influence of 0.3 it lies 0.35
    // above the ground.
    p.at = bottom[i] + up * (height * (1.0f - params.rollInfluence));
    const btVector3 v = b->getVelocityInLocalPoint(p.at - com) - groundVel[i];
    const float vLong = v.dot(p.f);
    const float vSide = v.dot(p.s);
    // The 0.5 m/s floor keeps tiny sideways motion at standstill from reading as a huge slip
    // angle.
    const float slipAngle = std::atan2(std::fabs(vSide), std::max(std::fabs(vLong), 0.5f));
    const AxleParams& axle = w.front ? params.front : params.rear;
    const float grip = params.tyreFriction * axle.grip * load[i];
    p.mLong = 1.0f / b->computeImpulseDenominator(p.at, p.f);
    p.mSide = 1.0f / b->computeImpulseDenominator(p.at, p.s);
    p.locked = !w.front && handbrakeLock;
    const float share = w.front ? (1.0f - rearDrive) * 0.5f : rearDrive * 0.5f;
    // A locked rear wheel has no drive and the same limit in both directions, so it drags
    // whichever way the car moves. Below the 0.5 threshold the handbrake only adds to the
    // resistance in the other branch.
    if (p.locked) {
      p.circle = grip * params.handbrakeGrip * dt;
      p.longLimit = p.circle;
      p.sideLimit = p.circle;
    } else {
      // A sliding tyre keeps only its kinetic grip while it slides fast and is
      // driven: that is what lets a driver hold a slide on the throttle.
      const bool driven = drive.wheelTorque * share != 0.0f;
      if (sliding[i] && (!driven || std::fabs(vSide) < 1.0f)) sliding[i] = false;
      const float kinetic = sliding[i] ? params.tyre.slideGrip : 1.0f;
      p.circle = grip * dt * kinetic * (1.0f - 0.01f * std::fabs(w.camber));
      p.drive = drive.wheelTorque * share / w.radius * dt;
      const float brakeShare = (w.front ? params.brakeFrontShare : 1.0f - params.brakeFrontShare);
      // The resisting forces are summed as a limit, not applied directly: the solver uses only as
      // much as stops the wheel, so braking cannot push the car backwards.
      float resist = params.rollingResistance * load[i];
      resist += brakeNorm * params.brakeForce * brakeShare * 0.5f;
      if (!w.front) resist += in.handbrake * params.handbrakeForce * 0.5f;
      resist += drive.engineBrakeTorque * share / w.radius;
      p.longLimit = resist * dt;
      p.sideLimit = grip * params.tyre.Evaluate(slipAngle) * CamberGrip(w.camber) * dt;
    }
    w.sidewaysSlip = vSide;
    // Keeps the slide alive after the handbrake is released, as long as the wheel is then driven
    // and still moves sideways fast enough.
    if (p.locked && std::fabs(vSide) > 1.0f) sliding[i] = true;
  }
  for (int it = 0; it < kFrictionIterations; ++it) {
    for (int i = 0; i < 4; ++i) {
      if (!wheels[i].grounded) continue;
      Patch& p = patch[i];
      const btVector3 v = b->getVelocityInLocalPoint(p.at - com) - groundVel[i];
      // The part beyond the drive is whatever would stop the contact point, within the resistance
      // limit. Limits apply to the running totals and only the change is applied, otherwise each
      // pass could spend the full grip again.
      const float held =
          Mathf::Clamp(p.totLong - p.drive - v.dot(p.f) * p.mLong, -p.longLimit, p.longLimit);
      float newLong = p.drive + held;
      float newSide = Mathf::Clamp(p.totSide - v.dot(p.s) * p.mSide, -p.sideLimit, p.sideLimit);
      const float mag = std::sqrt(newLong * newLong + newSide * newSide);
      if (mag > p.circle && mag > 0.0f) {
        // Scales both parts alike, which keeps the direction: 3 along and 4 across with a circle
        // of 4 become 2.4 and 3.2.
        newLong *= p.circle / mag;
        newSide *= p.circle / mag;
      }
      b->applyImpulse(p.f * (newLong - p.totLong) + p.s * (newSide - p.totSide), p.at - com);
      p.totLong = newLong;
      p.totSide = newSide;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const Patch& p = patch[i];
    const float used = std::sqrt(p.totLong * p.totLong + p.totSide * p.totSide);
    // The factor 0.999 allows for rounding, since an impulse scaled back to the circle may land
    // just under it.
    if (wheels[i].grounded && !p.locked && used >= p.circle * 0.999f && p.drive != 0.0f &&
        std::fabs(wheels[i].sidewaysSlip) > 1.0f)
      sliding[i] = true;
  }

  // Wheel spin for the visuals, the engine's rpm and the skid outputs.
  for (int i = 0; i < 4; ++i) {
    WheelState& w = wheels[i];
    const Patch& p = patch[i];
    const bool braking = brakeNorm > 0.05f || (!w.front && in.handbrake > 0.05f);
    const float share = w.front ? (1.0f - rearDrive) * 0.5f : rearDrive * 0.5f;
    // With no ground to set its speed, the wheel spins up from torque alone, loses about 30
    // percent of its speed per second and stops at once under braking.
    if (!w.grounded) {
      const float torque = drive.wheelTorque * share;
      if (braking)
        w.angularVelocity = 0;
      else
        w.angularVelocity =
            Mathf::Clamp(w.angularVelocity + torque / kWheelInertia * dt, -250.0f, 250.0f) *
            (1.0f - 0.3f * dt);
    } else if (p.locked) {
      w.forwardSlip = -(b->getVelocityInLocalPoint(p.at - com) - groundVel[i]).dot(p.f);
      w.angularVelocity = 0;
    } else {
      const float vLong = (b->getVelocityInLocalPoint(p.at - com) - groundVel[i]).dot(p.f);
      float slip = 0;
      if (std::fabs(p.drive) > std::fabs(p.totLong) + 1e-4f) {
        // Drive the tyre could not pass on becomes wheelspin of up to 8 m/s. With drive 6, 4
        // transmitted and a circle of 4, the excess is 0.5 and the slip 4 m/s.
        const float excess =
            (std::fabs(p.drive) - std::fabs(p.totLong)) / std::max(p.circle, 1e-4f);
        slip = std::copysign(std::min(excess, 1.0f) * 8.0f, p.drive);
      }
      w.forwardSlip = slip;
      w.angularVelocity = (vLong + slip) / w.radius;
    }
    w.spinAngle = Mathf::Repeat360(w.spinAngle + w.angularVelocity * dt * Mathf::Rad2Deg);
  }

  // Air drag.
  b->applyCentralImpulse(-vel * (params.dragArea * speedNow * dt));

  // Parked by the brake: cancel the pull down the slope and any sliding while
  // every wheel touches, so the car stands still instead of creeping.
  const bool pedalsHold = brakeNorm > 0.1f || in.handbrake > 0.1f;
  hold = grounded == 4 && speedNow < params.holdSpeed && pedalsHold &&
         std::fabs(drive.wheelTorque) < 1.0f;
  if (hold || transportTimer > 0.0f) {
    const btVector3 n = grounded > 0 ? normalSum.normalized() : btVector3(0, 1, 0);
    const btVector3 g = b->getGravity();
    const btVector3 v = b->getLinearVelocity();
    // Only motion along the ground normal remains, so the car can still settle on its springs. The
    // angular part below drops yaw but keeps pitch and roll for the same reason.
    b->setLinearVelocity(n * v.dot(n));
    const btVector3 w = b->getAngularVelocity();
    b->setAngularVelocity(w - n * w.dot(n));
    // The solver adds gravity after this: take out in advance what it would add along the ground.
    if (grounded == 4) b->applyCentralImpulse(-(g - n * g.dot(n)) * (rec->mass * dt));
  }
  // Counted down last, so even a hold shorter than one step covers a full step.
  transportTimer = std::max(0.0f, transportTimer - dt);
  UpdateVisuals();
}

void CarSimulation::Impl::UpdateVisuals() {
  const btTransform t = rec->OriginPose();
  const Quaternion rot = FromBt(t.getRotation());
  for (int i = 0; i < 4; ++i) {
    WheelState& w = wheels[i];
    // The physical length may be negative on the bump stop, but the shown wheel stops at the
    // hardpoint. A length of 0.05 with 0.2 of travel gives a compression of 0.75.
    const float len = Mathf::Clamp(length[i], 0.0f, w.suspensionDistance);
    w.compression = 1.0f - len / w.suspensionDistance;
    w.steerAngle = w.front ? steer : 0.0f;
    w.localPosition = w.hardpoint - Vector3{0, len, 0};
    const float roll = w.left ? w.camber : -w.camber;  // negative camber leans the top inwards
    // Applied from right to left: spin about the axle, then camber, then steering. In another
    // order the lean would turn with the spinning wheel.
    w.localRotation = Quaternion::AngleAxis(w.steerAngle, Vector3::up()) *
                      Quaternion::AngleAxis(roll, Vector3::forward()) *
                      Quaternion::AngleAxis(w.spinAngle, Vector3::right());
    w.worldPosition = FromBt(t * ToBt(w.localPosition));
    w.worldRotation = rot * w.localRotation;
  }
}

// ---- CarSimulation

CarSimulation::CarSimulation(PhysicsWorld& world, const CarParams& params, const Pose& pose,
                             int layer, std::uint32_t collisionMask, void* user, int userId)
    : impl_(std::make_unique<Impl>(world, params)) {
  Impl& m = *impl_;
  m.inputs = &inputs;
  m.counterSteer = &useCounterSteering;
  m.mask = collisionMask;
  for (int i = 0; i < 4; ++i) {
    // Must come before ApplyParams, which picks axle and side by these flags.
    m.wheels[i].front = i < 2;
    m.wheels[i].left = i % 2 == 0;
  }
  m.ApplyParams();
  for (int i = 0; i < 4; ++i) m.length[i] = m.wheels[i].suspensionDistance;

  RigidBodyDesc d;
  d.type = BodyType::Dynamic;
  d.shapes = {ColliderShape::ConvexHull(ChassisHull())};
  d.mass = params.mass;
  d.centerOfMass = params.centerOfMass;
  d.position = pose.position;
  d.rotation = pose.rotation;
  d.linearDamping = 0.0f;
  d.angularDamping = 0.05f;
  d.friction = 0.4f;
  d.restitution = 0.05f;
  d.continuousCollision = true;
  // Bullet's applyImpulse does not wake a sleeping body, so a parked car would ignore the
  // throttle.
  d.allowSleep = false;
  d.layer = layer;
  d.collisionMask = collisionMask;
  d.user = user;
  d.userId = userId;
  m.id = world.CreateBody(d);
  m.rec = world.impl().Find(m.id);
  // Registered only once rec is set, because Step dereferences it.
  world.impl().AddPreStepAction(impl_.get());
  m.UpdateVisuals();
}

CarSimulation::~CarSimulation() {
  // Unregistered before the body goes, so no step can reach a destroyed car. The world must
  // outlive the car.
  impl_->world.impl().RemovePreStepAction(impl_.get());
  impl_->world.DestroyBody(impl_->id);
}

BodyId CarSimulation::body() const { return impl_->id; }
PhysicsWorld& CarSimulation::world() const { return impl_->world; }
const CarParams& CarSimulation::params() const { return impl_->params; }

void CarSimulation::SetParams(const CarParams& params) {
  // Saved because the body was built around this centre of mass; ApplyParams splits the static
  // load by it, and a preset's own value would not match the body.
  const Vector3 com = impl_->params.centerOfMass;
  impl_->params = params;
  impl_->params.centerOfMass = com;
  impl_->ApplyParams();
  impl_->world.SetMass(impl_->id, params.mass);
}

Drivetrain& CarSimulation::drivetrain() { return impl_->drivetrain; }
const Drivetrain& CarSimulation::drivetrain() const { return impl_->drivetrain; }
int CarSimulation::currentGear() const { return impl_->drivetrain.currentGear(); }
int CarSimulation::direction() const { return impl_->drivetrain.direction(); }
float CarSimulation::engineRPM() const { return impl_->drivetrain.engineRPM(); }

float CarSimulation::speed() const {
  return impl_->world.GetLinearVelocity(impl_->id).magnitude() * 3.6f;
}

float CarSimulation::forwardSpeed() const {
  const Pose p = pose();
  return Vector3::Dot(impl_->world.GetLinearVelocity(impl_->id), p.rotation * Vector3::forward());
}

float CarSimulation::driftAngle() const { return impl_->DriftAngle(); }
bool CarSimulation::holding() const { return impl_->hold; }

const WheelState& CarSimulation::wheel(int index) const {
  assert(index >= 0 && index < 4 && "Wheel index is 0..3 (see WheelIndex)");
  return impl_->wheels[static_cast<std::size_t>(index)];
}

int CarSimulation::groundedWheelCount() const {
  return static_cast<int>(std::count_if(impl_->wheels.begin(), impl_->wheels.end(),
                                        [](const WheelState& w) { return w.grounded; }));
}

void CarSimulation::SetCamber(float degrees) {
  impl_->params.front.camber = impl_->params.rear.camber = degrees;
  impl_->ApplyParams();
  impl_->UpdateVisuals();
}

// The spring rate follows the travel: halving it from 0.2 to 0.1 doubles the rate, so the car
// still rests at the same share of compression.
void CarSimulation::SetSuspensionDistance(bool front, float distance) {
  if (distance <= 0.01f) distance = 0.05f;
  (front ? impl_->params.front : impl_->params.rear).suspensionDistance = distance;
  impl_->ApplyParams();
  impl_->UpdateVisuals();
}

void CarSimulation::SetWheelRadius(int index, float radius) {
  assert(index >= 0 && index < 4 && "Wheel index is 0..3 (see WheelIndex)");
  assert(radius > 0.0f && "A wheel radius must be positive");
  // No ApplyParams here: spring rates do not depend on the radius, and the call would put back the
  // axle's value.
  impl_->wheels[static_cast<std::size_t>(index)].radius = radius;
  impl_->UpdateVisuals();
}

Pose CarSimulation::pose() const { return impl_->world.GetPose(impl_->id); }

// Leaves steering, wheel spin and drivetrain alone; use Transport for a fresh start.
void CarSimulation::SetPose(const Pose& p) {
  impl_->world.SetPose(impl_->id, p);
  impl_->UpdateVisuals();
}

bool CarSimulation::isKinematic() const {
  return impl_->world.GetType(impl_->id) == BodyType::Kinematic;
}

void CarSimulation::SetKinematic(bool kinematic) {
  impl_->world.SetKinematic(impl_->id, kinematic);
}

void CarSimulation::Transport(const Pose& p, float holdSeconds) {
  PhysicsWorld& w = impl_->world;
  w.SetPose(impl_->id, p);
  w.SetAngularVelocity(impl_->id, {});
  w.SetLinearVelocity(impl_->id, {});
  // The next Step feeds these speeds to the drivetrain, so old ones would undo its reset.
  for (WheelState& wheel : impl_->wheels) wheel.angularVelocity = 0;
  impl_->drivetrain.Reset();
  impl_->steer = 0;
  impl_->transportTimer = std::max(holdSeconds, 0.0f);
  impl_->UpdateVisuals();
}

}  // namespace orv
