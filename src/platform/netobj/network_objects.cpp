#include "platform/netobj/network_objects.h"

#include "platform/core/debug.h"
#include "platform/core/templates.h"
#include "platform/net/network_service.h"

namespace orv {

namespace {
std::unique_ptr<NetworkObjects>& MainSlot() {
  static std::unique_ptr<NetworkObjects> s;
  return s;
}
}  // namespace

NetworkObjects& NetworkObjects::Main() {
  // The service's storage is made first so that it is destroyed last at exit:
  // a layer still alive then lets go of a client that still exists.
  NetworkService& service = NetworkService::Get();
  auto& s = MainSlot();
  if (!s) {
    s = std::make_unique<NetworkObjects>(service.client(), false);
    // The layer holds the service's client: it goes first.
    NetworkService::onShutdown().Add(&NetworkObjects::ShutdownMain);
  }
  return *s;
}

void NetworkObjects::ShutdownMain() {
  if (!MainSlot()) return;
  NetworkService::onShutdown().Remove(&NetworkObjects::ShutdownMain);
  MainSlot().reset();
}

NetworkObjects::NetworkObjects(net::NetworkClient& client, bool pumpClient)
    : client_(client), pumpClient_(pumpClient) {
  Attach();
  Engine::AddSystem(this);
}

NetworkObjects::~NetworkObjects() {
  Engine::RemoveSystem(this);
  net::NetworkCallbacks& cb = client_.callbacks();
  cb.onJoinedRoom = nullptr;
  cb.onLeftRoom = nullptr;
  cb.onPlayerEntered = nullptr;
  cb.onPlayerLeft = nullptr;
  cb.onMasterClientSwitched = nullptr;
  cb.onPlayerPropertiesUpdate = nullptr;
  cb.onInstantiate = nullptr;
  cb.onDestroyView = nullptr;
  cb.onRpc = nullptr;
  cb.onEvent = nullptr;
  cb.onStreamWrite = nullptr;
  cb.onStreamRead = nullptr;
  cb.onLoadScene = nullptr;
  cb.sceneLoadProgress = nullptr;
  for (auto& [id, view] : views_) {
    if (!view) continue;
    view->registeredWith_ = nullptr;
    view->bound_ = nullptr;
  }
}

void NetworkObjects::Attach() {
  net::NetworkCallbacks& cb = client_.callbacks();
  cb.onJoinedRoom = [this] { OnJoinedRoom(); };
  cb.onLeftRoom = [this] { OnLeftRoom(); };
  cb.onPlayerEntered = [this](const net::NetPlayer& p) {
    Deliver([this, p] { onPlayerEntered.Raise(p); });
  };
  cb.onPlayerLeft = [this](const net::NetPlayer& p) {
    Deliver([this, p] { onPlayerLeft.Raise(p); });
  };
  cb.onMasterClientSwitched = [this](const net::NetPlayer& p) {
    Deliver([this, p] { onMasterClientSwitched.Raise(p); });
  };
  cb.onPlayerPropertiesUpdate = [this](const net::NetPlayer& p, const net::Properties& changed) {
    Deliver([this, p, changed] { onPlayerPropertiesUpdate.Raise(p, changed); });
  };
  cb.onInstantiate = [this](const net::ViewSpawn& spawn) { OnInstantiate(spawn); };
  cb.onDestroyView = [this](int32_t viewId) { OnDestroyView(viewId); };
  cb.onRpc = [this](int32_t viewId, const std::string& method, int32_t sender,
                    const net::NetValue::Array& args) { OnRpc(viewId, method, sender, args); };
  cb.onEvent = [this](uint8_t code, const net::NetValue::Array& payload, int32_t sender) {
    OnEvent(code, payload, sender);
  };
  cb.onStreamWrite = [this](int32_t viewId, net::NetStream& w) { OnStreamWrite(viewId, w); };
  cb.onStreamRead = [this](int32_t viewId, net::NetStream& r) { OnStreamRead(viewId, r); };
  cb.onLoadScene = [this](const std::string& scene) { OnLoadScene(scene); };
  cb.sceneLoadProgress = [this] { return loadProgress(); };
}

// [SECTION] room

void NetworkObjects::OnJoinedRoom() {
  roomActor_ = client_.localActorNumber();
  onJoinedRoom.Raise();
}

void NetworkObjects::OnLeftRoom() {
  LeaveRoomObjects();
  onLeftRoom.Raise();
}

// [SECTION] objects

GameObject* NetworkObjects::Instantiate(const std::string& templateName, Vector3 position,
                                        Quaternion rotation, const net::NetValue::Array& data) {
  if (!client_.inRoom()) {
    Debug::LogWarning("net: Instantiate of '" + templateName + "' outside a room");
    return nullptr;
  }
  if (!Template::Has(templateName)) {
    Debug::LogError("net: no template named '" + templateName + "'; nothing instantiated");
    return nullptr;
  }
  if (holding_)
    Debug::LogWarning("net: '" + templateName +
                      "' instantiated while the room's scene loads; it leaves with the old scene");
  net::ViewSpawn spawn = client_.Instantiate(templateName, position, rotation, data);
  if (spawn.viewId == 0) return nullptr;
  return Build(spawn);
}

GameObject* NetworkObjects::Build(const net::ViewSpawn& spawn) {
  if (Find(spawn.viewId)) {
    Debug::LogWarning("net: view " + std::to_string(spawn.viewId) + " exists already");
    return nullptr;
  }
  Template t = Template::Find(spawn.templateName);
  if (!t) {
    Debug::LogError("net: actor " + std::to_string(spawn.owner) + " instantiated '" +
                    spawn.templateName + "', which this build does not have; view " +
                    std::to_string(spawn.viewId) + " is not shown");
    return nullptr;
  }
  return InstantiatePrepared(t, spawn.position, spawn.rotation, [&](GameObject& root) {
    NetworkView* view = root.GetComponent<NetworkView>();
    if (!view) view = root.AddComponent<NetworkView>();
    view->viewId_ = spawn.viewId;
    view->owner_ = spawn.owner;
    view->data_ = spawn.data;
    view->bound_ = this;
  });
}

NetworkView* NetworkObjects::Find(int32_t viewId) const {
  auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second.get();
}

std::vector<NetworkView*> NetworkObjects::views() const {
  std::vector<NetworkView*> out;
  for (const auto& [id, view] : views_)
    if (view) out.push_back(view.get());
  return out;
}

void NetworkObjects::RegisterView(NetworkView* view) {
  if (NetworkView* other = Find(view->viewId_); other && other != view) {
    Debug::LogError("net: two objects claim view " + std::to_string(view->viewId_) + " ('" +
                    other->gameObject()->path() + "' and '" + view->gameObject()->path() +
                    "'); the second is not networked");
    return;
  }
  views_[view->viewId_] = view;
  view->registeredWith_ = this;
}

void NetworkObjects::UnregisterView(NetworkView* view) {
  view->registeredWith_ = nullptr;
  auto it = views_.find(view->viewId_);
  if (it == views_.end() || it->second.get() != view) {
    // Refs turn null as their target dies; drop the entry as well.
    if (it != views_.end() && !it->second) views_.erase(it);
    return;
  }
  views_.erase(it);
  // The owner's object is gone: so are its copies everywhere.
  bool ownInstantiated = !view->isSceneView() && view->owner_ != 0 &&
                         view->owner_ == client_.localActorNumber();
  if (ownInstantiated && client_.inRoom() && client_.ViewOwner(view->viewId_) != 0)
    client_.Destroy(view->viewId_);
}

void NetworkObjects::OnInstantiate(const net::ViewSpawn& spawn) {
  Deliver([this, spawn] { Build(spawn); });
}

void NetworkObjects::OnDestroyView(int32_t viewId) {
  Deliver([this, viewId] {
    NetworkView* view = Find(viewId);
    if (!view) return;
    views_.erase(viewId);
    view->registeredWith_ = nullptr;
    Destroy(view->gameObject());
  });
}

void NetworkObjects::OnRpc(int32_t viewId, const std::string& method, int32_t sender,
                           const net::NetValue::Array& args) {
  Deliver([this, viewId, method, sender, args] {
    NetworkView* view = Find(viewId);
    if (!view) {
      Debug::LogWarning("net: call '" + method + "' from actor " + std::to_string(sender) +
                        " for view " + std::to_string(viewId) + ", which is not here; dropped");
      return;
    }
    view->Dispatch(method, RpcInfo{sender, viewId}, args);
  });
}

void NetworkObjects::OnStreamWrite(int32_t viewId, net::NetStream& writer) {
  if (holding_) return;
  if (NetworkView* view = Find(viewId)) view->WriteStream(writer);
}

void NetworkObjects::OnStreamRead(int32_t viewId, net::NetStream& reader) {
  // Streams carry the latest state only: while loading, the next update serves.
  if (holding_) return;
  NetworkView* view = Find(viewId);
  if (!view || view->isMine()) return;
  view->ReadStream(reader);
  if (!reader.ok() && !warnedStream_[viewId]) {
    warnedStream_[viewId] = true;
    Debug::LogWarning("net: stream data of view " + std::to_string(viewId) + " from actor " +
                      std::to_string(reader.sender()) +
                      " does not match its observed components; ignored");
  }
}

void NetworkObjects::LeaveRoomObjects() {
  // Copies of other players' objects go; our own stay as plain local objects,
  // their view numbers free for the next room.
  for (NetworkView* view : views()) {
    if (view->isSceneView()) continue;
    views_.erase(view->viewId_);
    view->registeredWith_ = nullptr;
    if (view->owner_ != roomActor_) Destroy(view->gameObject());
  }
  held_.clear();
  warnedStream_.clear();
}

// [SECTION] events

void NetworkObjects::OnEvent(uint8_t code, const net::NetValue::Array& payload, int32_t sender) {
  Deliver([this, code, payload, sender] { onEvent.Raise(NetEvent{code, payload, sender}); });
}

bool NetworkObjects::RaiseEvent(uint8_t code, const net::NetValue::Array& payload,
                                bool cacheInRoom) {
  return client_.RaiseEvent(code, payload, cacheInRoom);
}

// [SECTION] scene

bool NetworkObjects::LoadLevel(const std::string& scene) {
  if (!SceneManager::IsRegistered(scene)) {
    Debug::LogError("net: no scene named '" + scene + "' to load for the room");
    return false;
  }
  return client_.LoadLevel(scene);
}

void NetworkObjects::OnLoadScene(const std::string& scene) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(scene);
  if (!op) {
    Debug::LogError("net: the room plays '" + scene + "', which this build does not have");
    return;
  }
  loadOp_ = std::move(op);
  loadingScene_ = scene;
  sceneAtHold_ = SceneManager::GetActiveScene();
  holding_ = true;
}

bool NetworkObjects::LoadFinished() const {
  if (loadOp_ && loadOp_->isDone) return true;
  // Another load of the same scene may have replaced ours; its arrival serves.
  Scene* active = SceneManager::GetActiveScene();
  return active && active != sceneAtHold_ && active->isLoaded() && active->name() == loadingScene_;
}

float NetworkObjects::loadProgress() const { return loadOp_ ? loadOp_->progress : 0.0f; }

void NetworkObjects::Deliver(std::function<void()> fn) {
  if (holding_)
    held_.push_back(std::move(fn));
  else
    fn();
}

// [SECTION] frame

void NetworkObjects::PreUpdate() {
  if (pumpClient_) client_.Service();
  if (!holding_ || !LoadFinished()) return;
  holding_ = false;
  std::vector<std::function<void()>> ready;
  ready.swap(held_);
  for (size_t i = 0; i < ready.size(); ++i) {
    if (holding_) {
      // A delivered call started another load: the rest waits for that one.
      held_.insert(held_.begin(), ready.begin() + static_cast<long>(i), ready.end());
      return;
    }
    ready[i]();
  }
}

void NetworkObjects::OnEngineReset() {
  views_.clear();
  held_.clear();
  holding_ = false;
  loadOp_.reset();
  sceneAtHold_ = nullptr;
  warnedStream_.clear();
}

}  // namespace orv
