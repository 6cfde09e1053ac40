#include "online/multi_room.h"

#include "platform/core/debug.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/net/network_service.h"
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
  objects_ = &NetworkObjects::Main();
  NetworkService::onShutdown().Add(this, &MultiRoom::OnServiceShutdown);
  Debug::Log("online room: '" + objects_->client().roomName() + "'");
}

void MultiRoom::OnServiceShutdown() { objects_ = nullptr; }

void MultiRoom::OnDestroy() {
  NetworkService::onShutdown().Remove(this, &MultiRoom::OnServiceShutdown);
  // Leaving the room's scene, by any way back, leaves the room.
  if (objects_ && objects_->client().inRoom()) objects_->client().LeaveRoom();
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
  if (!objects_) return;
  NetworkObjects& objects = *objects_;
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

void MultiRoom::LeaveRoom() { SceneManager::LoadScene(0); }

void MultiRoom::RegisterOps() {
  Ops::Method<MultiRoom>("MultiRoom.LeaveRoom", &MultiRoom::LeaveRoom);
}

}  // namespace orv
