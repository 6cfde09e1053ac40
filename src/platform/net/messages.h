#pragma once
// The wire messages between the room server and its clients.
//
// Every message is one ENet packet: a MessageId byte, then the fields written
// by the message's serialise(Archive&), which both encodes and decodes it.
// Client-to-server messages never carry a sender: the server stamps the
// sender's actor number on everything it relays.
//
// [SECTION] ids  [SECTION] connection and lobby  [SECTION] rooms
// [SECTION] objects, calls, events, streams  [SECTION] encode/decode
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/archive.h"
#include "platform/net/net_player.h"
#include "platform/net/net_value.h"
#include "platform/net/protocol_limits.h"
#include "platform/net/room_info.h"
#include "platform/net/room_options.h"

namespace orv::net {

// [SECTION] ids
enum class MessageId : uint8_t {
  // client -> server
  Hello = 1,
  JoinLobby = 2,
  LeaveLobby = 3,
  CreateRoom = 4,
  JoinRoom = 5,
  LeaveRoom = 6,
  SetPlayerProps = 7,
  SetScene = 8,
  Instantiate = 9,
  DestroyView = 10,
  Rpc = 11,
  RaiseEvent = 12,
  Stream = 13,
  // server -> client
  Welcome = 64,
  HelloRefused = 65,
  LobbyJoined = 66,
  LobbyLeft = 67,
  RoomList = 68,
  RoomJoined = 69,
  JoinFailed = 70,
  RoomLeft = 71,
  PlayerEntered = 72,
  PlayerLeft = 73,
  MasterSwitched = 74,
  PlayerPropsChanged = 75,
  SceneChanged = 76,
  Instantiated = 77,
  ViewDestroyed = 78,
  RpcReceived = 79,
  EventReceived = 80,
  StreamData = 81,
  RoomPlayers = 82,
};

// Why a hello was refused.
enum class RefuseCause : uint8_t { InvalidApplication = 1, BadHello = 2, ServerFull = 3 };

// Why joining or creating a room failed (JoinFailedMsg::code).
enum class JoinError : int16_t {
  RoomFull = 1,
  RoomClosed = 2,
  RoomNotFound = 3,
  WrongPassword = 4,
  RoomExists = 5,
  InvalidRequest = 6,
  AlreadyInRoom = 7,
  TooManyRooms = 8,
  ServerBusy = 9,   // a memory budget of the room or the server is spent
  JoinTimeout = 10,  // raised by the client: no snapshot came in time
};

// Who receives a remote call.
enum class RpcTarget : uint8_t { All = 0, Others = 1, Player = 2 };
inline constexpr RpcTarget kLastRpcTarget = RpcTarget::Player;  // decoding refuses beyond

// [SECTION] connection and lobby
struct HelloMsg {
  static constexpr MessageId kId = MessageId::Hello;
  uint16_t protocolVersion = kProtocolVersion;
  std::string appId, gameVersion, nickname;
  void serialise(Archive& a) {
    a.U16(protocolVersion);
    a.Str(appId, kMaxIdBytes);
    a.Str(gameVersion, kMaxIdBytes);
    a.Str(nickname, kMaxNameBytes);
  }
};

struct WelcomeMsg {
  static constexpr MessageId kId = MessageId::Welcome;
  std::string region, userId;
  std::vector<std::string> regions;
  int32_t playersOnMaster = 0, playersInRooms = 0;
  void serialise(Archive& a) {
    a.Str(region, kMaxNameBytes);
    a.Str(userId, kMaxIdBytes);
    a.List(regions, 32, [](Archive& x, std::string& s) { x.Str(s, kMaxNameBytes); });
    a.I32(playersOnMaster);
    a.I32(playersInRooms);
  }
};

struct HelloRefusedMsg {
  static constexpr MessageId kId = MessageId::HelloRefused;
  uint8_t cause = 0;
  std::string message;
  void serialise(Archive& a) {
    a.U8(cause);
    a.Str(message, kMaxStringBytes);
  }
};

struct JoinLobbyMsg {
  static constexpr MessageId kId = MessageId::JoinLobby;
  std::string name;
  uint8_t type = 0;
  void serialise(Archive& a) {
    a.Str(name, kMaxNameBytes);
    a.U8(type);
  }
};

struct LobbyJoinedMsg {
  static constexpr MessageId kId = MessageId::LobbyJoined;
  std::string name;
  uint8_t type = 0;
  void serialise(Archive& a) {
    a.Str(name, kMaxNameBytes);
    a.U8(type);
  }
};

struct LeaveLobbyMsg {
  static constexpr MessageId kId = MessageId::LeaveLobby;
  void serialise(Archive&) {}
};

struct LobbyLeftMsg {
  static constexpr MessageId kId = MessageId::LobbyLeft;
  void serialise(Archive&) {}
};

// Changed rooms only, except the first list after joining a lobby (complete,
// possibly over several messages, each within kMaxMessageBytes).
struct RoomListMsg {
  static constexpr MessageId kId = MessageId::RoomList;
  std::vector<RoomInfo> rooms;
  int32_t playersOnMaster = 0, playersInRooms = 0;
  void serialise(Archive& a) {
    a.List(rooms, kMaxRoomsListed, [](Archive& x, RoomInfo& r) { r.serialise(x); });
    a.I32(playersOnMaster);
    a.I32(playersInRooms);
  }
};

// [SECTION] rooms
struct CreateRoomMsg {
  static constexpr MessageId kId = MessageId::CreateRoom;
  std::string name;  // empty: the server picks a unique one
  RoomOptions options;
  std::string lobbyName;
  uint8_t lobbyType = 0;
  bool joinIfExists = false;  // join-or-create
  std::string password;       // for joining an existing locked room
  void serialise(Archive& a) {
    a.Str(name, kMaxNameBytes);
    options.serialise(a);
    a.Str(lobbyName, kMaxNameBytes);
    a.U8(lobbyType);
    a.Bool(joinIfExists);
    a.Str(password, kMaxNameBytes);
  }
};

struct JoinRoomMsg {
  static constexpr MessageId kId = MessageId::JoinRoom;
  std::string name, password;
  void serialise(Archive& a) {
    a.Str(name, kMaxNameBytes);
    a.Str(password, kMaxNameBytes);
  }
};

struct LeaveRoomMsg {
  static constexpr MessageId kId = MessageId::LeaveRoom;
  void serialise(Archive&) {}
};

// A networked object as created from a template.
struct ViewSpawn {
  int32_t viewId = 0, owner = 0;
  std::string templateName;
  Vector3 position;
  Quaternion rotation;
  NetValue::Array data;
  void serialise(Archive& a) {
    a.I32(viewId);
    a.I32(owner);
    a.Str(templateName, kMaxNameBytes);
    a.Vec3(position);
    a.Quat(rotation);
    a.Values(data);
  }
};

// What a joiner needs first. Players that do not fit follow in RoomPlayers
// messages (complete is false until the last); the room's objects and cached
// events follow as Instantiated and EventReceived messages.
struct RoomJoinedMsg {
  static constexpr MessageId kId = MessageId::RoomJoined;
  std::string name, scene;
  int32_t localActor = 0, masterActor = 0;
  uint8_t maxPlayers = 0;
  bool isOpen = true, isVisible = true;
  Properties roomProperties;
  std::vector<NetPlayer> players;
  std::vector<ViewSpawn> views;
  bool complete = true;
  void serialise(Archive& a) {
    a.Str(name, kMaxNameBytes);
    a.Str(scene, kMaxNameBytes);
    a.I32(localActor);
    a.I32(masterActor);
    a.U8(maxPlayers);
    a.Bool(isOpen);
    a.Bool(isVisible);
    a.Props(roomProperties);
    a.List(players, kMaxPlayersPerRoom, [](Archive& x, NetPlayer& p) { p.serialise(x); });
    a.List(views, kMaxViewsPerRoom, [](Archive& x, ViewSpawn& v) { v.serialise(x); });
    a.Bool(complete);
  }
};

// More players of the snapshot begun by RoomJoined.
struct RoomPlayersMsg {
  static constexpr MessageId kId = MessageId::RoomPlayers;
  std::vector<NetPlayer> players;
  bool complete = true;
  void serialise(Archive& a) {
    a.List(players, kMaxPlayersPerRoom, [](Archive& x, NetPlayer& p) { p.serialise(x); });
    a.Bool(complete);
  }
};

struct JoinFailedMsg {
  static constexpr MessageId kId = MessageId::JoinFailed;
  int16_t code = 0;
  std::string message;
  void serialise(Archive& a) {
    a.I16(code);
    a.Str(message, kMaxStringBytes);
  }
};

struct RoomLeftMsg {
  static constexpr MessageId kId = MessageId::RoomLeft;
  void serialise(Archive&) {}
};

struct PlayerEnteredMsg {
  static constexpr MessageId kId = MessageId::PlayerEntered;
  NetPlayer player;
  void serialise(Archive& a) { player.serialise(a); }
};

struct PlayerLeftMsg {
  static constexpr MessageId kId = MessageId::PlayerLeft;
  int32_t actor = 0;
  void serialise(Archive& a) { a.I32(actor); }
};

struct MasterSwitchedMsg {
  static constexpr MessageId kId = MessageId::MasterSwitched;
  int32_t actor = 0;
  void serialise(Archive& a) { a.I32(actor); }
};

struct SetPlayerPropsMsg {
  static constexpr MessageId kId = MessageId::SetPlayerProps;
  Properties props;
  void serialise(Archive& a) { a.Props(props); }
};

struct PlayerPropsChangedMsg {
  static constexpr MessageId kId = MessageId::PlayerPropsChanged;
  int32_t actor = 0;
  Properties props;
  void serialise(Archive& a) {
    a.I32(actor);
    a.Props(props);
  }
};

// Master client only: the scene the whole room plays.
struct SetSceneMsg {
  static constexpr MessageId kId = MessageId::SetScene;
  std::string scene;
  void serialise(Archive& a) { a.Str(scene, kMaxNameBytes); }
};

struct SceneChangedMsg {
  static constexpr MessageId kId = MessageId::SceneChanged;
  std::string scene;
  void serialise(Archive& a) { a.Str(scene, kMaxNameBytes); }
};

// [SECTION] objects, calls, events, streams
struct InstantiateMsg {
  static constexpr MessageId kId = MessageId::Instantiate;
  std::string templateName;
  Vector3 position;
  Quaternion rotation;
  NetValue::Array data;
  void serialise(Archive& a) {
    a.Str(templateName, kMaxNameBytes);
    a.Vec3(position);
    a.Quat(rotation);
    a.Values(data);
  }
};

struct InstantiatedMsg {
  static constexpr MessageId kId = MessageId::Instantiated;
  ViewSpawn view;
  void serialise(Archive& a) { view.serialise(a); }
};

struct DestroyViewMsg {
  static constexpr MessageId kId = MessageId::DestroyView;
  int32_t viewId = 0;
  void serialise(Archive& a) { a.I32(viewId); }
};

struct ViewDestroyedMsg {
  static constexpr MessageId kId = MessageId::ViewDestroyed;
  int32_t viewId = 0;
  void serialise(Archive& a) { a.I32(viewId); }
};

struct RpcMsg {
  static constexpr MessageId kId = MessageId::Rpc;
  int32_t viewId = 0;
  std::string method;
  RpcTarget target = RpcTarget::All;
  int32_t targetActor = 0;  // with RpcTarget::Player
  NetValue::Array args;
  void serialise(Archive& a) {
    a.I32(viewId);
    a.Str(method, kMaxNameBytes);
    a.Enum(target, kLastRpcTarget);
    a.I32(targetActor);
    a.Values(args);
  }
};

struct RpcReceivedMsg {
  static constexpr MessageId kId = MessageId::RpcReceived;
  int32_t viewId = 0, sender = 0;
  std::string method;
  NetValue::Array args;
  void serialise(Archive& a) {
    a.I32(viewId);
    a.I32(sender);
    a.Str(method, kMaxNameBytes);
    a.Values(args);
  }
};

struct RaiseEventMsg {
  static constexpr MessageId kId = MessageId::RaiseEvent;
  uint8_t code = 0;
  bool cache = false;
  NetValue::Array payload;
  void serialise(Archive& a) {
    a.U8(code);
    a.Bool(cache);
    a.Values(payload);
  }
};

struct EventReceivedMsg {
  static constexpr MessageId kId = MessageId::EventReceived;
  uint8_t code = 0;
  int32_t sender = 0;
  NetValue::Array payload;
  void serialise(Archive& a) {
    a.U8(code);
    a.I32(sender);
    a.Values(payload);
  }
};

// seq grows by one per update of the view; receivers ignore anything not newer.
struct StreamMsg {
  static constexpr MessageId kId = MessageId::Stream;
  int32_t viewId = 0;
  uint32_t seq = 0;
  std::vector<uint8_t> data;
  void serialise(Archive& a) {
    a.I32(viewId);
    a.U32(seq);
    a.Bytes(data, kMaxStreamBytes);
  }
};

struct StreamDataMsg {
  static constexpr MessageId kId = MessageId::StreamData;
  int32_t viewId = 0, sender = 0;
  uint32_t seq = 0;
  std::vector<uint8_t> data;
  void serialise(Archive& a) {
    a.I32(viewId);
    a.I32(sender);
    a.U32(seq);
    a.Bytes(data, kMaxStreamBytes);
  }
};

// [SECTION] encode/decode

// Appends the id and the fields to out. False when a field breaks a limit
// (the caller logs it and sends nothing).
template <class M>
bool Encode(const M& m, std::vector<uint8_t>& out) {
  out.clear();
  out.push_back(static_cast<uint8_t>(M::kId));
  Archive a = Archive::Writer(out);
  const_cast<M&>(m).serialise(a);  // writing leaves m untouched
  return a.ok() && out.size() <= kMaxMessageBytes;
}

// The id of a packet, or 0 when it is empty.
inline uint8_t PeekId(const uint8_t* data, size_t size) { return size ? data[0] : 0; }

// Reads a whole packet as M. On failure why says what was wrong.
template <class M>
bool Decode(const uint8_t* data, size_t size, M& m, const char** why) {
  if (size == 0 || data[0] != static_cast<uint8_t>(M::kId)) {
    *why = "unexpected message id";
    return false;
  }
  Archive a = Archive::Reader(data + 1, size - 1);
  m.serialise(a);
  if (a.ok() && !a.AtEnd()) a.Fail("trailing bytes");
  *why = a.error();
  return a.ok();
}

}  // namespace orv::net
