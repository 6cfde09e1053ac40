#include "online/multi_room.h"

#include "platform/core/debug.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/netobj/network_objects.h"

namespace orv {

namespace {
// The cars turn their left side a little towards the room's camera.
const Quaternion kFacing = Quaternion::Euler(0, -115, 0);
}  // namespace

Vector3 MultiRoom::Place(int n) {
  return {-kSpacing / 2 + kSpacing * static_cast<float>(n), 0.5f, 0};
}

void MultiRoom::Start() {
  Debug::Log("online room: '" + NetworkObjects::Main().client().roomName() + "'");
}

void MultiRoom::Update() {
  // The room's objects arrive once the scene is active; ours goes out a
  // moment after.
  if (spawned_) return;
  waited_ += Time::deltaTime();
  if (waited_ < 0.1f) return;
  spawned_ = true;
  SpawnCar();
}

void MultiRoom::SpawnCar() {
  NetworkObjects& objects = NetworkObjects::Main();
  net::NetworkClient& client = objects.client();
  if (!client.inRoom()) {
    Debug::Log("online room: not in a room; the car stands alone");
    Instantiate(kCarTemplate, Place(0), kFacing);
    return;
  }
  int n = 0;
  for (const net::NetPlayer& p : client.players()) {
    if (p.actorNumber == client.localActorNumber()) break;
    ++n;
  }
  if (objects.Instantiate(kCarTemplate, Place(n), kFacing))
    Debug::Log("online room: our car stands at place " + std::to_string(n + 1));
}

void MultiRoom::LeaveRoom() {
  net::NetworkClient& client = NetworkObjects::Main().client();
  if (client.inRoom()) client.LeaveRoom();
  SceneManager::LoadScene(0);
}

void MultiRoom::RegisterOps() {
  Ops::Method<MultiRoom>("MultiRoom.LeaveRoom", &MultiRoom::LeaveRoom);
}

}  // namespace orv
