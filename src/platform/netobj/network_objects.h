#pragma once
// The networked-object layer of one room-service client: it builds the
// objects other players instantiate (late joiners included), removes them
// with their owner, routes remote calls to the right view's methods, streams
// observed components, hands raised events to every listener, and ties the
// room-wide scene to the scene manager.
//
// Contract:
// - Everything it reports runs on the main thread: the client is pumped by
//   the frame loop (NetworkService for Main(), or this layer when made with
//   pumpClient), and callbacks arrive from inside that pump.
// - It takes over the client's room, object, call, event, stream and scene
//   slots (NetworkCallbacks) and offers them as callback lists, so any number
//   of components can listen and a destroyed listener is skipped; game code
//   listens here instead. Connection and lobby slots stay with the client.
// - While a scene load for the room runs, incoming objects, calls and events
//   are held back and delivered in order once the new scene is active, so a
//   late joiner's snapshot and cached events land in the room's scene rather
//   than in the one being left.
// - Templates are looked up by name (Template::Register). A template unknown
//   here is refused before anything is sent, and a remote one we cannot
//   build leaves a log line.
//
// [SECTION] room  [SECTION] objects  [SECTION] events  [SECTION] scene
// [SECTION] frame
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/net/network_client.h"
#include "platform/netobj/network_view.h"

namespace orv {

// One raised event as its listeners receive it.
struct NetEvent {
  uint8_t code = 0;
  const net::NetValue::Array& payload;
  int32_t sender = 0;  // stamped by the server; never trust an actor inside the payload
};

class NetworkObjects : public FrameSystem {
 public:
  // The game's layer, over NetworkService's client (which the frame loop pumps).
  static NetworkObjects& Main();
  static void ShutdownMain();

  // Joins the frame loop; with pumpClient it also calls client.Service()
  // each frame (a client no NetworkService pumps).
  NetworkObjects(net::NetworkClient& client, bool pumpClient);
  ~NetworkObjects() override;
  NetworkObjects(const NetworkObjects&) = delete;
  NetworkObjects& operator=(const NetworkObjects&) = delete;

  net::NetworkClient& client() { return client_; }
  int32_t localActor() const { return client_.localActorNumber(); }

  // [SECTION] room
  // Joining and leaving are told at once; the others wait, like objects,
  // while the room's scene loads.
  CallbackList<> onJoinedRoom;
  CallbackList<> onLeftRoom;
  CallbackList<const net::NetPlayer&> onPlayerEntered;
  CallbackList<const net::NetPlayer&> onPlayerLeft;
  CallbackList<const net::NetPlayer&> onMasterClientSwitched;
  CallbackList<const net::NetPlayer&, const net::Properties&> onPlayerPropertiesUpdate;

  // [SECTION] objects
  // Creates the template on every client at the pose; the local copy is
  // built at once and returned (null outside a room or for an unknown
  // template). data reaches every copy as instantiationData().
  GameObject* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                          const net::NetValue::Array& data = {});
  // The built view of that number, or null.
  NetworkView* Find(int32_t viewId) const;
  std::vector<NetworkView*> views() const;

  // [SECTION] events
  // Every listener receives every event, in the order added; a listener
  // checks the code itself. Subscribe in OnEnable, unsubscribe in OnDisable.
  CallbackList<const NetEvent&> onEvent;
  // To every other player, reliably; cached events also reach later joiners.
  bool RaiseEvent(uint8_t code, const net::NetValue::Array& payload, bool cacheInRoom);

  // [SECTION] scene
  // The master client loads the scene for the whole room; the others (with
  // automatic sync on the client) follow. Anyone may load locally.
  bool LoadLevel(const std::string& scene);
  bool isLoadingScene() const { return holding_; }
  // 0..1 while a room scene loads, 1 once it is active.
  float loadProgress() const;

  // [SECTION] frame
  void PreUpdate() override;
  void OnEngineReset() override;

 private:
  friend class NetworkView;
  void Attach();
  void RegisterView(NetworkView* view);
  void UnregisterView(NetworkView* view);

  void OnJoinedRoom();
  void OnLeftRoom();
  void OnInstantiate(const net::ViewSpawn& spawn);
  void OnDestroyView(int32_t viewId);
  void OnRpc(int32_t viewId, const std::string& method, int32_t sender,
             const net::NetValue::Array& args);
  void OnEvent(uint8_t code, const net::NetValue::Array& payload, int32_t sender);
  void OnStreamWrite(int32_t viewId, net::NetStream& writer);
  void OnStreamRead(int32_t viewId, net::NetStream& reader);
  void OnLoadScene(const std::string& scene);
  // Runs now, or after the scene load when one is running.
  void Deliver(std::function<void()> fn);
  bool LoadFinished() const;
  GameObject* Build(const net::ViewSpawn& spawn);
  void LeaveRoomObjects();

  net::NetworkClient& client_;
  bool pumpClient_;
  int32_t roomActor_ = 0;  // the local actor number in the room last played
  std::map<int32_t, Ref<NetworkView>> views_;

  bool holding_ = false;
  std::string loadingScene_;
  std::shared_ptr<AsyncOperation> loadOp_;
  const Scene* sceneAtHold_ = nullptr;  // active when the hold began
  std::vector<std::function<void()>> held_;
  std::map<int32_t, bool> warnedStream_;  // one log line per view with bad stream data
};

}  // namespace orv
