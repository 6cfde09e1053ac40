#include "vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/automation/automation.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/input.h"
#include "platform/physics/car_presets.h"
#include "platform/physics/car_simulation.h"
#include "platform/scene_physics/box_collider.h"
#include "platform/scene_physics/physics_system.h"
#include "platform/scene_physics/rigidbody.h"
#include "vehicle/car_scene_manager.h"
#include "vehicle/car_settings.h"
#include "vehicle/hood_camera.h"
#include "vehicle/vehicle_inputs.h"
#include "vehicle/wheel_collider.h"

namespace orv {

namespace {

const CarPresets& Presets() {
  static CarPresets presets;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    std::string path = Application::AssetPath(CarPresets::kDefaultPath);
    if (Files::Exists(path)) presets.LoadFile(path);
  }
  return presets;
}

float SuspensionValue(float distance) { return distance <= 0.01f ? 0.05f : distance; }

}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

CarSimulation* CarController::simulation() {
  Init();
  return sim_.get();
}

Rigidbody* CarController::rigidbody() {
  Init();
  return rigidbody_;
}

bool CarController::engineRunning() const { return sim_ && sim_->drivetrain().engineRunning(); }

void CarController::Awake() { Init(); }

void CarController::OnEnable() {
  Automation::OnCarInput().Add(this, &CarController::OnScriptedInput);
}

void CarController::OnDisable() {
  Automation::OnCarInput().Remove(this, &CarController::OnScriptedInput);
}

void CarController::OnScriptedInput(const ScriptedCarInput& in) {
  if (CarSceneManager::activePlayerVehicle() != this) return;
  driver.throttle = in.throttle;
  driver.brake = in.brake;
  driver.steer = in.steer;
  driver.handbrake = in.handbrake;
  driver.boost = in.boost;
}

void CarController::Init() {
  if (sim_ || !gameObject()) return;
  const int preset = behaviorIndex >= 0 ? behaviorIndex : CarSettings::instance().behaviorIndex;
  const CarParams& params = Presets().Get(preset);

  // The chassis collider names the car in contact events.
  Collider* chassis = GetComponent<Collider>();
  if (!chassis) {
    auto* box = gameObject()->AddComponent<BoxCollider>();
    box->size = {params.track + 0.3f, 0.9f, params.wheelbase + 1.6f};
    box->center = {0, 0.8f, 0};
    chassis = box;
  }
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject()->AddComponent<Rigidbody>();

  sim_ = std::make_unique<CarSimulation>(PhysicsSystem::world(), params,
                                         Pose{transform().position(), transform().rotation()},
                                         gameObject()->layer, kAllLayers, chassis, 0);
  rb->AdoptBody(sim_->body());
  rigidbody_ = rb;
  if (maxEngineTorque <= 0) maxEngineTorque = params.maxEngineTorque;

  for (int i = 0; i < 4; ++i) {
    GameObject* wp = gameObject()->FindChild(kWheelNames[i]);
    if (!wp) wp = GameObject::Create(kWheelNames[i], gameObject());
    WheelCollider* wc = wp->GetComponent<WheelCollider>();
    if (!wc) wc = wp->AddComponent<WheelCollider>();
    wc->index = i;
    wc->car = this;
    wheelPoints_[static_cast<size_t>(i)] = wp;
    wheelColliders_[static_cast<size_t>(i)] = wc;
  }
  PullState();
  PlaceWheels();
}

void CarController::OnDestroy() {
  if (rigidbody_) rigidbody_->ReleaseExternalBody();
  sim_.reset();
}

// ---- frame ---------------------------------------------------------------------

void CarController::FixedUpdate() {
  Init();
  if (!sim_) return;
  PullState();
  if (stuntTimer_ > 0) {
    stuntTimer_ -= Time::fixedDeltaTime();
    if (stuntTimer_ <= 1e-6f) {
      stuntTimer_ = 0;
      rigidbody_->SetKinematic(false);
    }
  }
  if (canControl && !externalController) {
    ReadPlayerInputs();
  } else if (!externalController) {
    throttleInput = brakeInput = handbrakeInput = boostInput = steerInput = 0;
  }
  PushInputs();
}

void CarController::Update() {
  Init();
  if (!sim_) return;
  PullState();
  if (indicatorsOn != Off) {
    indicatorTimer += Time::deltaTime();
    if (indicatorTimer >= 1.0f) indicatorTimer = 0;
  } else {
    indicatorTimer = 0;
  }
  PlaceWheels();
}

void CarController::LateUpdate() {
  if (!sim_) return;
  PlaceCamera();
}

void CarController::ReadPlayerInputs() {
  throttleInput = driver.throttle;
  brakeInput = driver.brake;
  steerInput = driver.steer;
  handbrakeInput = driver.handbrake;
  boostInput = driver.boost;
}

void CarController::PushInputs() {
  CarInputs& in = sim_->inputs;
  in.throttle = Mathf::Clamp01(throttleInput);
  in.brake = Mathf::Clamp01(brakeInput);
  in.handbrake = Mathf::Clamp01(handbrakeInput);
  in.boost = Mathf::Clamp01(boostInput);
  in.steer = Mathf::Clamp(steerInput, -1.0f, 1.0f);
  sim_->useCounterSteering = useCounterSteering;
  Drivetrain& d = sim_->drivetrain();
  d.semiAutomaticGear = semiAutomaticGear;
  d.useNOS = useNOS;
  d.boostInput = in.boost;
  d.maxEngineTorque = maxEngineTorque;
}

void CarController::PullState() {
  speed = sim_->speed();
  engineRPM = sim_->engineRPM();
  currentGear = sim_->currentGear();
  direction = sim_->direction();
  driftAngle = sim_->driftAngle();
}

void CarController::PlaceWheels() {
  for (int i = 0; i < 4; ++i) {
    GameObject* wp = wheelPoints_[static_cast<size_t>(i)];
    if (!wp) continue;
    const WheelState& w = sim_->wheel(i);
    wp->transform().SetLocalPosition(w.localPosition);
    wp->transform().SetLocalRotation(w.localRotation);
  }
}

void CarController::PlaceCamera() {
  if (CarSceneManager::activePlayerVehicle() != this) return;
  GameObject* cam = CarSceneManager::activePlayerCamera();
  if (!cam) return;
  // The pose rendering will show, so the view does not lag a step behind.
  Pose p = sim_->world().InterpolatedPose(sim_->body(), Time::fixedInterpolation());
  Vector3 fwd = p.rotation * Vector3::forward();
  Vector3 flat{fwd.x, 0, fwd.z};
  flat = flat.sqrMagnitude() > 1e-6f ? flat.normalized() : Vector3::forward();
  const float heading = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;
  Vector3 at = p.position + Vector3::up();
  Vector3 eye;
  Quaternion look;
  switch (cameraMode_) {
    case CameraMode::Chase:
      eye = p.position - flat * 6.0f + Vector3::up() * 2.5f;
      look = Quaternion::LookRotation(at - eye);
      break;
    case CameraMode::Hood:
      eye = p.position + p.rotation * Vector3{0, 1.25f, 0.3f};
      look = p.rotation;
      break;
    case CameraMode::Orbit: {
      orbitYaw_ += driver.orbitX;
      if (Input::GetMouseButton(0)) orbitYaw_ += Input::GetAxis("Mouse X") * 3.0f;
      eye = at + Quaternion::Euler(15.0f, heading + orbitYaw_, 0) * Vector3{0, 0, -7.0f};
      look = Quaternion::LookRotation(at - eye);
      break;
    }
  }
  cam->transform().SetPositionAndRotation(eye, look);
  HoodCamera* hood = cam->GetComponent<HoodCamera>();
  if (!hood && cameraMode_ == CameraMode::Hood) hood = cam->AddComponent<HoodCamera>();
  if (hood) hood->SetEnabled(cameraMode_ == CameraMode::Hood);
}

// ---- operations -----------------------------------------------------------------

void CarController::KillOrStartEngine() { SetEngineRunning(!engineRunning()); }

void CarController::SetEngineRunning(bool on) {
  Init();
  if (!sim_ || sim_->drivetrain().engineRunning() == on) return;
  sim_->drivetrain().SetEngineRunning(on);
  onEngineToggled.Raise(this);
}

void CarController::ShiftUp() {
  if (simulation()) sim_->drivetrain().ShiftUp();
}

void CarController::ShiftDown() {
  if (simulation()) sim_->drivetrain().ShiftDown();
}

void CarController::Horn() { onHorn.Raise(this); }

void CarController::ChangeCamera() {
  cameraMode_ = static_cast<CameraMode>((static_cast<int>(cameraMode_) + 1) % 3);
  orbitYaw_ = 0;
  if (sim_) PlaceCamera();
}

void CarController::SetGearFromDashboard(int choice) {
  if (!simulation()) return;
  semiAutomaticGear = true;
  sim_->drivetrain().SetGearControl(choice);
  PullState();
}

bool CarController::ResetForStunt() {
  if (!simulation()) return false;
  PullState();
  if (speed >= 5.0f) return false;
  Pose p = sim_->pose();
  Vector3 fwd = p.rotation * Vector3::forward();
  Vector3 flat{fwd.x, 0, fwd.z};
  if (flat.sqrMagnitude() < 1e-6f) {  // nose straight up or down: the roof shows the way
    Vector3 up = p.rotation * Vector3::up();
    flat = fwd.y > 0 ? Vector3{-up.x, 0, -up.z} : Vector3{up.x, 0, up.z};
  }
  const float heading = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;

  auto off = [this](int a, int b) { return !sim_->wheel(a).grounded && !sim_->wheel(b).grounded; };
  Vector3 at = p.position;
  if (off(kFrontLeft, kRearLeft))
    at.x = sim_->wheel(kFrontRight).worldPosition.x;
  else if (off(kFrontRight, kRearRight))
    at.x = sim_->wheel(kFrontLeft).worldPosition.x;
  if (off(kFrontLeft, kFrontRight))
    at.z = sim_->wheel(kRearLeft).worldPosition.z;
  else if (off(kRearLeft, kRearRight))
    at.z = sim_->wheel(kFrontLeft).worldPosition.z;
  at.y += 3.0f;

  rigidbody_->SetKinematic(true);
  Quaternion upright = Quaternion::Euler(0, heading, 0);
  sim_->SetPose({at, upright});
  transform().SetPositionAndRotation(at, upright);
  stuntTimer_ = 0.1f;
  return true;
}

void CarController::FitRim(const Template& rim, bool resizeCollider) {
  FitRim([&rim](GameObject* parent) { return Instantiate(rim, parent); }, resizeCollider);
}

void CarController::FitRim(const std::function<GameObject*(GameObject*)>& rim,
                           bool resizeCollider) {
  if (!simulation()) return;
  for (int i = 0; i < 4; ++i) {
    GameObject* wp = wheelPoints_[static_cast<size_t>(i)];
    if (!wp) continue;
    for (const auto& child : wp->children()) child->SetActive(false);
    GameObject* fitted = rim(wp);
    if (!fitted) {
      Debug::LogError("FitRim: the rim built nothing; wheels keep their old rims hidden");
      return;
    }
    if (fitted->parent() != wp) fitted->SetParent(wp, false);
    const bool left = i == kFrontLeft || i == kRearLeft;
    fitted->transform().SetLocalPosition({left ? -0.075f : 0.075f, 0, 0});
    fitted->transform().SetLocalRotation(left ? Quaternion::Euler(0, 180, 0) : Quaternion{});
    if (!resizeCollider) continue;
    float extent = rimExtent ? rimExtent(fitted) : 0.0f;
    if (extent > 0)
      sim_->SetWheelRadius(i, extent);
    else
      Debug::LogWarning("FitRim: no bounds for the rim; wheel radius kept");
  }
}

void CarController::SetCamber(float degrees) {
  if (simulation()) sim_->SetCamber(degrees);
}

void CarController::SetFrontSuspensionDistance(float distance) {
  if (simulation()) sim_->SetSuspensionDistance(true, SuspensionValue(distance));
}

void CarController::SetRearSuspensionDistance(float distance) {
  if (simulation()) sim_->SetSuspensionDistance(false, SuspensionValue(distance));
}

void CarController::Transport(Vector3 position, Quaternion rotation) {
  if (!simulation()) return;
  throttleInput = brakeInput = handbrakeInput = boostInput = steerInput = 0;
  PushInputs();
  stuntTimer_ = 0;
  rigidbody_->SetKinematic(false);
  sim_->Transport({position, rotation});
  transform().SetPositionAndRotation(position, rotation);
  PullState();
  PlaceWheels();
}

}  // namespace orv
