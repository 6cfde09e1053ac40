#pragma once
// Moves the other players' cars: the owner streams its driver inputs, gear,
// direction, pose and body velocity; every other client feeds them into its
// copy, which glides toward the received pose run forward by the received
// velocity, and jumps there when it has fallen too far behind.
//
// The stream's order (the wire format): throttle, brake, steer, handbrake
// (floats), gear, direction (integers), position, rotation, velocity.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/netobj/network_view.h"

namespace orv {

class CarController;
class Rigidbody;

class NetworkCarSync : public Component, public NetworkObserved {
 public:
  // A copy this far or farther from the received position jumps there.
  static constexpr float kSnapDistance = 15.0f;
  // Share of the way to the target covered per second of glide.
  static constexpr float kPositionRate = 5.0f;
  static constexpr float kRotationRate = 4.0f;
  static constexpr float kSteerRate = 20.0f;
  // Updates per second of the owner's stream. With the copy running ahead
  // on the last velocity this keeps a copy within a car length at 5 % loss
  // and 100 ms of latency, for about 100 bytes an update.
  static constexpr float kSendRateHz = 15.0f;

  bool isMine = false;
  Ref<CarController> carController;
  Ref<Rigidbody> rigid;

  // The last update received (the owner's own values on the owner).
  Vector3 correctPlayerPos;
  Quaternion correctPlayerRot = Quaternion::identity();
  Vector3 currentVelocity;
  double updateTime = 0;  // local clock when it arrived
  float gasInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0;
  int32_t gear = 0;
  int32_t direction = 1;
  // Whether an update has arrived yet; before that the copy stays where it
  // was created.
  bool received = false;

  // Puts the car at the last received pose at once.
  void SetCorrectPosRot();
  // Where the copy is heading now: the received position run forward by the
  // received velocity for the time since it arrived.
  Vector3 Target(double now) const;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnNetworkStream(net::NetStream& stream) override;

 private:
  void TakeCurrentState();
  void Feed(float dt);
  void ApplyGear();

  Ref<NetworkView> view_;
  Vector3 glidePos_;  // where the glide put the copy last
  bool glided_ = false;
};

}  // namespace orv
