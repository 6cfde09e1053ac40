#pragma once
// The room's scene until the online game takes it over: each player's
// networked car ("0") stands on its own place in a row, and a button leaves
// the room for the menu.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

class NetworkObjects;

class MultiRoom : public Component {
 public:
  static constexpr const char* kCarTemplate = "0";
  static constexpr float kSpacing = 5.4f;

  // Where the car of the n-th player of the room (0 first) stands.
  static Vector3 Place(int n);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Back to the menu; leaving the scene leaves the room.
  void LeaveRoom();

  static void RegisterOps();

 private:
  void SpawnCar();
  void OnServiceShutdown();
  NetworkObjects* objects_ = nullptr;
  float waited_ = 0;
  bool spawned_ = false;
};

}  // namespace orv
