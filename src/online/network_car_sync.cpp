#include "online/network_car_sync.h"

#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/netobj/network_objects.h"
#include "platform/physics/car_simulation.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_scene_manager.h"

namespace orv {

void NetworkCarSync::Start() {
  view_ = GetComponent<NetworkView>();
  carController = GetComponent<CarController>();
  rigid = GetComponent<Rigidbody>();
  if (!view_) {
    Debug::LogWarning("NetworkCarSync: " + gameObject()->name + " has no network view");
    return;
  }
  isMine = view_->isMine();
  gameObject()->name += std::to_string(view_->viewId());
  if (isMine) gameObject()->name += "-[Mine]";
  if (!view_->IsObserved(this)) view_->Observe(this);
  view_->sendMode = ViewSendMode::Unreliable;
  TakeCurrentState();
  if (isMine) {
    view_->objects().client().SetSendRate(kSendRateHz);
    if (carController) CarSceneManager::SetActivePlayerVehicle(carController.get());
  } else if (carController) {
    // A copy is driven from here, never by this machine's controls.
    carController->canControl = false;
    carController->externalController = true;
  }
}

void NetworkCarSync::TakeCurrentState() {
  correctPlayerPos = transform().position();
  correctPlayerRot = transform().rotation();
  currentVelocity = rigid ? rigid->velocity() : Vector3{};
  updateTime = Time::time();
  if (CarController* car = carController.get()) {
    gasInput = car->throttleInput;
    brakeInput = car->brakeInput;
    steerInput = car->steerInput;
    handbrakeInput = car->handbrakeInput;
    gear = car->currentGear;
    direction = car->direction;
  }
}

Vector3 NetworkCarSync::Target(double now) const {
  return correctPlayerPos + currentVelocity * static_cast<float>(now - updateTime);
}

void NetworkCarSync::OnNetworkStream(net::NetStream& stream) {
  if (stream.isWriting()) {
    CarController* car = carController.get();
    if (!car) return;
    stream.SendNext(car->throttleInput);
    stream.SendNext(car->brakeInput);
    stream.SendNext(car->steerInput);
    stream.SendNext(car->handbrakeInput);
    stream.SendNext(static_cast<int32_t>(car->currentGear));
    stream.SendNext(static_cast<int32_t>(car->direction));
    stream.SendNext(transform().position());
    stream.SendNext(transform().rotation());
    stream.SendNext(rigid ? rigid->velocity() : Vector3{});
    return;
  }
  float gas = stream.ReceiveFloat();
  float brake = stream.ReceiveFloat();
  float steer = stream.ReceiveFloat();
  float handbrake = stream.ReceiveFloat();
  int32_t newGear = stream.ReceiveInt();
  int32_t newDirection = stream.ReceiveInt();
  Vector3 pos = stream.ReceiveVector3();
  Quaternion rot = stream.ReceiveQuaternion();
  Vector3 vel = stream.ReceiveVector3();
  if (!stream.ok()) return;
  // Only the owner moves its car (the server already drops other writers).
  if (view_ && stream.sender() != 0 && stream.sender() != view_->ownerActor()) return;
  // Values a peer could send to break the physics are not taken.
  auto finite = [](Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  if (!finite(pos) || !finite(vel) || !std::isfinite(rot.x) || !std::isfinite(rot.y) ||
      !std::isfinite(rot.z) || !std::isfinite(rot.w) || !std::isfinite(gas) ||
      !std::isfinite(brake) || !std::isfinite(steer) || !std::isfinite(handbrake))
    return;
  gasInput = gas;
  brakeInput = brake;
  steerInput = steer;
  handbrakeInput = handbrake;
  gear = newGear;
  direction = newDirection;
  correctPlayerPos = pos;
  correctPlayerRot = rot.normalized();
  currentVelocity = vel;
  updateTime = Time::time();
  received = true;
}

void NetworkCarSync::SetCorrectPosRot() {
  CarController* car = carController.get();
  CarSimulation* sim = car ? car->simulation() : nullptr;
  if (rigid) rigid->SetKinematic(true);
  if (sim) sim->SetPose({correctPlayerPos, correctPlayerRot});
  transform().SetPositionAndRotation(correctPlayerPos, correctPlayerRot);
  if (rigid) rigid->SetKinematic(false);
  glidePos_ = correctPlayerPos;
  glided_ = true;
}

void NetworkCarSync::FixedUpdate() {
  if (view_) isMine = view_->isMine();
  if (isMine || !received) return;
  Feed(Time::fixedDeltaTime());
}

void NetworkCarSync::Update() {
  if (!isMine && received) ApplyGear();
}

void NetworkCarSync::Feed(float dt) {
  float d = Vector3::Distance(transform().position(), correctPlayerPos);
  if (d < kSnapDistance) {
    // The copy runs on with the owner's velocity and glides off what is left
    // toward the target, so a car at steady speed does not trail behind by
    // the glide's own lag; the pose is ours alone, the copy's tyres never
    // fight it.
    Vector3 from = (glided_ ? glidePos_ : transform().position()) + currentVelocity * dt;
    Vector3 pos = Vector3::Lerp(from, Target(Time::time()), Mathf::Clamp01(kPositionRate * dt));
    Quaternion rot = Quaternion::Slerp(transform().rotation(), correctPlayerRot,
                                       Mathf::Clamp01(kRotationRate * dt));
    if (CarController* car = carController.get(); car && car->simulation())
      car->simulation()->SetPose({pos, rot});
    transform().SetPositionAndRotation(pos, rot);
    if (rigid) rigid->SetVelocity(currentVelocity);
    glidePos_ = pos;
    glided_ = true;
  } else {
    SetCorrectPosRot();
  }
  if (CarController* car = carController.get()) {
    car->throttleInput = gasInput;
    car->brakeInput = brakeInput;
    car->steerInput = Mathf::Lerp(car->steerInput, steerInput, Mathf::Clamp01(kSteerRate * dt));
    car->handbrakeInput = handbrakeInput;
    ApplyGear();
  }
}

void NetworkCarSync::ApplyGear() {
  // The copy's gearbox is not simulated from the owner's; what shows the gear
  // (sounds, lights, the dump) reads these.
  if (CarController* car = carController.get()) {
    car->currentGear = gear;
    car->direction = direction;
  }
}

}  // namespace orv
