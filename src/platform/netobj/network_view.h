#pragma once
// The network identity of a scene object: which view number it has in the
// room, which player owns it, the components whose state travels on its
// observation stream, and the remote methods its components answer.
//
// Contract:
// - Objects instantiated through NetworkObjects get their view (number,
//   owner, instantiation data) before anything in them wakes, so Awake may
//   read it. Objects of the scene itself carry a view number below 1000 set
//   by the scene builder (SetSceneViewId) and belong to the master client.
// - Remote methods are registered by name, usually in Awake:
//     view->AddRpc("RPCSpawnEmoji", this, &EmojiPlayer::RPCSpawnEmoji);
//   A method may take (const RpcInfo&, args...) to learn the sender, which
//   is always the actor the server stamped. A call runs every method of that
//   name on the view, in registration order; one whose arguments have other
//   types runs nothing and leaves a log line.
// - Observed components (NetworkObserved) are written on the owner and read
//   on every other client, in the order they were added, while sendMode is
//   Unreliable.
// - Destroying the owner's object removes it on every client; destroying a
//   copy of somebody else's object removes only the copy.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/messages.h"
#include "platform/net/net_stream.h"
#include "platform/netobj/rpc_args.h"

namespace orv {

class NetworkObjects;

// A component whose state travels on its view's observation stream.
class NetworkObserved {
 public:
  virtual ~NetworkObserved() = default;
  // stream.isWriting() on the owner, isReading() on the other clients. A
  // reader takes every value into locals and applies them only when
  // stream.ok(): an update from a peer may not fit.
  virtual void OnNetworkStream(net::NetStream& stream) = 0;
};

enum class ViewSendMode : uint8_t {
  Off,         // nothing is streamed
  Unreliable,  // latest state only, lost updates are not repeated
};

class NetworkView : public Component {
 public:
  int32_t viewId() const { return viewId_; }
  // The owning actor; for objects of the scene, the master client.
  int32_t ownerActor() const;
  bool isMine() const;
  bool isSceneView() const { return viewId_ > 0 && viewId_ < net::kFirstInstantiatedView; }
  const net::NetValue::Array& instantiationData() const { return data_; }
  // The layer this view belongs to (NetworkObjects::Main() unless bound).
  NetworkObjects& objects() const;

  ViewSendMode sendMode = ViewSendMode::Unreliable;

  // [Scene views] a number 1..999, the same on every client. Registers at
  // once when the object is awake, otherwise when it wakes.
  void SetSceneViewId(int32_t viewId);
  // Binds the view to another layer than the main one (tests, tools); call
  // before the object wakes.
  void BindTo(NetworkObjects* objects) { bound_ = objects; }

  // [Observed components] added once; the order is the stream's order.
  template <class T>
  void Observe(T* component) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<NetworkObserved, T>,
                  "Observe takes a Component that implements NetworkObserved");
    AddObserved(component, component);
  }
  bool IsObserved(const Component* component) const;
  void WriteStream(net::NetStream& writer);
  void ReadStream(net::NetStream& reader);

  // [Remote methods]
  template <class T, class... A>
  void AddRpc(const std::string& method, T* target, void (T::*fn)(A...)) {
    AddHandler(method, target, [target, fn](const RpcInfo&, const net::NetValue::Array& args) {
      std::tuple<std::decay_t<A>...> values;
      if (!rpc_detail::ReadAll<A...>(args, values)) return false;
      std::apply([&](auto&... v) { (target->*fn)(v...); }, values);
      return true;
    });
  }
  template <class T, class... A>
  void AddRpc(const std::string& method, T* target, void (T::*fn)(const RpcInfo&, A...)) {
    AddHandler(method, target,
               [target, fn](const RpcInfo& info, const net::NetValue::Array& args) {
                 std::tuple<std::decay_t<A>...> values;
                 if (!rpc_detail::ReadAll<A...>(args, values)) return false;
                 std::apply([&](auto&... v) { (target->*fn)(info, v...); }, values);
                 return true;
               });
  }
  // Drops every method the component registered.
  void RemoveRpcs(const Component* target);
  bool HasRpc(const std::string& method) const;

  // Sends a call of this view's method to everybody (the sender included,
  // through the server, in order) or to the others.
  bool Rpc(const std::string& method, net::RpcTarget target, const net::NetValue::Array& args = {});
  // To one player, or to whoever is the master client when it arrives.
  bool RpcTo(const std::string& method, int32_t actor, const net::NetValue::Array& args = {});
  bool RpcToMaster(const std::string& method, const net::NetValue::Array& args = {});

  // Runs a received call; false (with a log line) when nothing could run it.
  bool Dispatch(const std::string& method, const RpcInfo& info, const net::NetValue::Array& args);

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class NetworkObjects;
  using Handler = std::function<bool(const RpcInfo&, const net::NetValue::Array&)>;
  struct Entry {
    const Component* target;
    std::weak_ptr<const void> token;
    Handler fn;
  };
  struct Observed {
    const Component* component;
    std::weak_ptr<const void> token;
    NetworkObserved* observed;
  };
  void AddHandler(const std::string& method, const Component* target, Handler fn);
  void AddObserved(Component* component, NetworkObserved* observed);
  void Register();

  int32_t viewId_ = 0;
  int32_t owner_ = 0;  // 0 for scene views
  net::NetValue::Array data_;
  NetworkObjects* bound_ = nullptr;
  NetworkObjects* registeredWith_ = nullptr;
  bool awake_ = false;
  std::map<std::string, std::vector<Entry>> rpcs_;
  std::vector<Observed> observed_;
};

}  // namespace orv
