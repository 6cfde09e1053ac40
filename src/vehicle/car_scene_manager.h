#pragma once
// The car package's scene manager: which car the player drives, which
// cameras show it, and spawning, registering and moving the player's car.
#include "platform/core/callback_list.h"
#include "platform/core/math.h"
#include "platform/core/templates.h"

namespace orv {

class CarController;

class CarSceneManager {
 public:
  static CarController* activePlayerVehicle();
  static void SetActivePlayerVehicle(CarController* car);
  static GameObject* activePlayerCamera();
  static void SetActivePlayerCamera(GameObject* camera);
  static GameObject* activeMainCamera();
  static void SetActiveMainCamera(GameObject* camera);
  // Whether the main camera or one of its parents carries an enabled HoodCamera.
  static bool IsHoodCamera();

  // Raised with the new player vehicle (null when it went away by hand).
  static inline CallbackList<CarController*> OnVehicleChanged;

  // Builds the template at the pose and makes it the player's car: controllable,
  // engine running, tagged "Player". Null (logged) when it holds no car.
  static CarController* SpawnPlayerVehicle(const Template& car, Vector3 position,
                                           Quaternion rotation);
  // Makes an existing car the player's car and gives the player control.
  static void RegisterPlayerVehicle(CarController* car);
  // Moves the player's car to a pose at rest.
  static void TransportPlayerVehicle(Vector3 position, Quaternion rotation);

  // Adds the state dump's "car" member (speed in km/h, position, drift angle),
  // present while a player vehicle exists.
  static void RegisterCarDump();
};

}  // namespace orv
