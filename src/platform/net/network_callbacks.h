#pragma once
// What the client reports to the game. Every slot is called from inside
// NetworkClient::Service(), on the thread that calls it (the main thread),
// never from anywhere else. Empty slots are skipped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/disconnect_cause.h"
#include "platform/net/messages.h"
#include "platform/net/net_player.h"
#include "platform/net/net_stream.h"
#include "platform/net/net_value.h"
#include "platform/net/room_info.h"

namespace orv::net {

// A networked object created by another player (or present when joining).
using NetViewSpawn = ViewSpawn;

struct NetworkCallbacks {
  // Connection.
  std::function<void()> onConnectedToMaster;
  std::function<void(DisconnectCause cause)> onDisconnected;
  std::function<void(const std::string& message)> onCustomAuthenticationFailed;
  std::function<void(const std::vector<std::string>& regions)> onRegionListReceived;

  // Lobby. Room-list updates hold changed rooms only.
  std::function<void()> onJoinedLobby;
  std::function<void()> onLeftLobby;
  std::function<void(const std::vector<RoomInfo>& changed)> onRoomListUpdate;

  // Rooms.
  std::function<void()> onJoinedRoom;
  std::function<void(int16_t code, const std::string& message)> onJoinRoomFailed;
  std::function<void()> onLeftRoom;
  std::function<void(const NetPlayer& player)> onPlayerEntered;
  std::function<void(const NetPlayer& player)> onPlayerLeft;
  std::function<void(const NetPlayer& newMaster)> onMasterClientSwitched;
  std::function<void(const NetPlayer& player, const Properties& changed)> onPlayerPropertiesUpdate;

  // Scene loading for the whole room: the game's loader starts loading the
  // named scene and reports its progress 0..1.
  std::function<void(const std::string& scene)> onLoadScene;
  std::function<float()> sceneLoadProgress;

  // Networked objects of other players; objects the local player creates are
  // returned by Instantiate instead.
  std::function<void(const NetViewSpawn& view)> onInstantiate;
  std::function<void(int32_t viewId)> onDestroyView;

  // Calls and events; sender is the actor number stamped by the server.
  std::function<void(int32_t viewId, const std::string& method, int32_t sender,
                     const NetValue::Array& args)>
      onRpc;
  std::function<void(uint8_t code, const NetValue::Array& payload, int32_t sender)> onEvent;

  // Observation streams. The owner is asked to write each of its views at the
  // send rate; other clients read the newest update of a view, at most once
  // per Service(), and never one older than an update already read.
  std::function<void(int32_t viewId, NetStream& writer)> onStreamWrite;
  std::function<void(int32_t viewId, NetStream& reader)> onStreamRead;
};

}  // namespace orv::net
