#include "platform/netobj/network_view.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/netobj/network_objects.h"

namespace orv {

NetworkObjects& NetworkView::objects() const {
  if (registeredWith_) return *registeredWith_;
  return bound_ ? *bound_ : NetworkObjects::Main();
}

int32_t NetworkView::ownerActor() const {
  if (owner_ != 0) return owner_;
  return isSceneView() ? objects().client().masterActorNumber() : 0;
}

bool NetworkView::isMine() const {
  int32_t local = objects().client().localActorNumber();
  return local != 0 && ownerActor() == local;
}

void NetworkView::SetSceneViewId(int32_t viewId) {
  if (viewId <= 0 || viewId >= net::kFirstInstantiatedView) {
    Debug::LogError("NetworkView: scene view numbers are 1.." +
                    std::to_string(net::kFirstInstantiatedView - 1) + ", not " +
                    std::to_string(viewId));
    return;
  }
  if (registeredWith_) registeredWith_->UnregisterView(this);
  viewId_ = viewId;
  owner_ = 0;
  if (awake_) Register();
}

void NetworkView::Awake() {
  awake_ = true;
  Register();
}

void NetworkView::Register() {
  if (viewId_ == 0) return;
  NetworkObjects& layer = bound_ ? *bound_ : NetworkObjects::Main();
  layer.RegisterView(this);
}

void NetworkView::OnDestroy() {
  if (registeredWith_) registeredWith_->UnregisterView(this);
}

void NetworkView::AddObserved(Component* component, NetworkObserved* observed) {
  if (IsObserved(component)) return;
  observed_.push_back({component, component->lifeToken(), observed});
}

bool NetworkView::IsObserved(const Component* component) const {
  return std::any_of(observed_.begin(), observed_.end(), [&](const Observed& o) {
    return o.component == component && !o.token.expired();
  });
}

void NetworkView::WriteStream(net::NetStream& writer) {
  if (sendMode == ViewSendMode::Off) return;
  std::erase_if(observed_, [](const Observed& o) { return o.token.expired(); });
  for (Observed& o : observed_) o.observed->OnNetworkStream(writer);
}

void NetworkView::ReadStream(net::NetStream& reader) {
  std::erase_if(observed_, [](const Observed& o) { return o.token.expired(); });
  for (Observed& o : observed_) {
    if (!reader.ok()) return;
    o.observed->OnNetworkStream(reader);
  }
}

void NetworkView::AddHandler(const std::string& method, const Component* target, Handler fn) {
  rpcs_[method].push_back({target, target->lifeToken(), std::move(fn)});
}

void NetworkView::RemoveRpcs(const Component* target) {
  for (auto& [name, entries] : rpcs_)
    std::erase_if(entries, [&](const Entry& e) { return e.target == target; });
}

bool NetworkView::HasRpc(const std::string& method) const {
  auto it = rpcs_.find(method);
  if (it == rpcs_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [](const Entry& e) { return !e.token.expired(); });
}

bool NetworkView::Rpc(const std::string& method, net::RpcTarget target,
                      const net::NetValue::Array& args) {
  if (target == net::RpcTarget::Player) {
    Debug::LogError("NetworkView::Rpc: call '" + method + "' to one player goes through RpcTo");
    return false;
  }
  if (viewId_ == 0) {
    Debug::LogWarning("NetworkView: call '" + method + "' on an object without a view number");
    return false;
  }
  return objects().client().Rpc(viewId_, method, target, args);
}

bool NetworkView::RpcTo(const std::string& method, int32_t actor,
                        const net::NetValue::Array& args) {
  if (viewId_ == 0) {
    Debug::LogWarning("NetworkView: call '" + method + "' on an object without a view number");
    return false;
  }
  return objects().client().Rpc(viewId_, method, net::RpcTarget::Player, args, actor);
}

bool NetworkView::RpcToMaster(const std::string& method, const net::NetValue::Array& args) {
  return RpcTo(method, objects().client().masterActorNumber(), args);
}

bool NetworkView::Dispatch(const std::string& method, const RpcInfo& info,
                           const net::NetValue::Array& args) {
  auto it = rpcs_.find(method);
  std::vector<Entry> entries;
  if (it != rpcs_.end()) {
    std::erase_if(it->second, [](const Entry& e) { return e.token.expired(); });
    entries = it->second;  // a method may add or remove methods while it runs
  }
  if (entries.empty()) {
    Debug::LogWarning("net: call '" + method + "' from actor " + std::to_string(info.sender) +
                      ": view " + std::to_string(viewId_) + " has no such method; dropped");
    return false;
  }
  bool ran = false;
  for (const Entry& e : entries) {
    if (e.token.expired()) continue;
    if (e.fn(info, args))
      ran = true;
    else
      Debug::LogWarning("net: call '" + method + "' from actor " + std::to_string(info.sender) +
                        " on view " + std::to_string(viewId_) +
                        ": the arguments do not fit the method; dropped");
  }
  return ran;
}

}  // namespace orv
