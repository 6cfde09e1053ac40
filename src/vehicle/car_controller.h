#pragma once
// A drivable car: the car model (CarSimulation) behind the driver's inputs,
// its wheel objects, lights and indicators, the horn and the camera views.
//
// The object carries a Rigidbody naming the car's body and a chassis
// collider; four children "FL", "FR", "RL", "RR" are the wheel points, which
// follow the wheels' visual pose and carry a WheelCollider each.
#include <array>
#include <functional>
#include <memory>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/templates.h"
#include "vehicle/vehicle_inputs.h"

namespace orv {

struct ScriptedCarInput;
class CarSimulation;
class Rigidbody;
class WheelCollider;

class CarController : public Component {
 public:
  enum Indicators { Off = 0, Right = 1, Left = 2, All = 3 };
  enum class CameraMode { Chase = 0, Hood = 1, Orbit = 2 };
  static constexpr const char* kWheelNames[4] = {"FL", "FR", "RL", "RR"};

  CarController();
  ~CarController() override;

  // ---- the driver-input record every input source writes into; read at
  // each physics step while canControl (not with an externalController)
  VehicleInputs driver;

  // ---- driver inputs in use (0..1; steer -1 left .. 1 right)
  float throttleInput = 0;
  float brakeInput = 0;
  float handbrakeInput = 0;
  float boostInput = 0;
  float steerInput = 0;

  // ---- state, refreshed every step and frame
  int currentGear = 0;  // -1 reverse, 0 neutral, 1.. forward
  int direction = 1;    // 1 forward, -1 reverse, 0 neutral
  float speed = 0;      // km/h
  float engineRPM = 0;
  float driftAngle = 0;  // radians, positive while the car moves towards its right

  // Inputs come from the driver record while canControl; an
  // externalController (AI) writes the inputs in use itself.
  bool canControl = false;
  bool externalController = false;

  bool lowBeamHeadLightsOn = false;
  int indicatorsOn = Off;
  float indicatorTimer = 0;  // seconds into the blink, back to 0 at 1

  bool useCounterSteering = true;
  float maxEngineTorque = 0;  // N m; the preset's value until changed
  bool semiAutomaticGear = false;
  bool useNOS = false;
  // Behaviour preset; -1 takes the settings' behaviour index.
  int behaviorIndex = -1;

  // Sounds and effects subscribe here.
  static inline CallbackList<CarController*> onHorn;
  static inline CallbackList<CarController*> onEngineToggled;
  // Largest bounds extent of a rim object, supplied by the render layer.
  static inline std::function<float(GameObject*)> rimExtent;

  // ---- parts
  CarSimulation* simulation();
  Rigidbody* rigidbody();
  GameObject* wheelPoint(int index) const { return wheelPoints_[static_cast<size_t>(index)]; }
  WheelCollider* wheelCollider(int index) const {
    return wheelColliders_[static_cast<size_t>(index)];
  }
  bool engineRunning() const;
  CameraMode cameraMode() const { return cameraMode_; }

  // ---- operations
  void KillOrStartEngine();
  void SetEngineRunning(bool on);
  void ShiftUp();
  void ShiftDown();
  void Horn();
  // Chase -> hood -> orbit -> chase.
  void ChangeCamera();
  // 0 first forward gear, 1 neutral, 2 reverse; turns semiAutomaticGear on.
  void SetGearFromDashboard(int choice);
  // Rights the car when it has (nearly) stopped; false when it is too fast.
  bool ResetForStunt();
  bool resettingForStunt() const { return stuntTimer_ > 0; }
  // Hides each wheel's old visuals and puts a copy of the rim there; with
  // resizeCollider each wheel's radius becomes the rim's largest extent.
  void FitRim(const Template& rim, bool resizeCollider);
  void FitRim(const std::function<GameObject*(GameObject* parent)>& rim, bool resizeCollider);
  void SetCamber(float degrees);
  // 0.01 or less becomes 0.05.
  void SetFrontSuspensionDistance(float distance);
  void SetRearSuspensionDistance(float distance);
  // Moves the car to a pose at rest, briefly held still.
  void Transport(Vector3 position, Quaternion rotation);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Init();
  void ReadPlayerInputs();
  // A script's car inputs: into the record while this is the player's car.
  void OnScriptedInput(const ScriptedCarInput& in);
  void PushInputs();
  void PullState();
  void PlaceWheels();
  void PlaceCamera();

  std::unique_ptr<CarSimulation> sim_;
  std::array<Ref<GameObject>, 4> wheelPoints_;
  std::array<Ref<WheelCollider>, 4> wheelColliders_;
  Ref<Rigidbody> rigidbody_;
  CameraMode cameraMode_ = CameraMode::Chase;
  float orbitYaw_ = 0;
  float stuntTimer_ = 0;
};

}  // namespace orv
