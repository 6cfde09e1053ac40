// Connection, lobby and room rules with the real server on loopback.
#include "platform/net/net_fixture.h"

namespace orv::net::test {
namespace {

using LobbyAndRooms = NetFixture;

RoomOptions Locked(const std::string& password) {
  // The way the lobby locks a room: the password under the lobby-visible "p".
  RoomOptions o;
  o.customProperties = {{"p", NetValue(password)}};
  o.lobbyProperties = {"p"};
  return o;
}

TEST_F(LobbyAndRooms, ConnectingReportsTheServersRegionAndPlayerCounts) {
  TestClient& a = Connect("ayse");
  EXPECT_EQ(a.net.bestRegion(), "eu");
  EXPECT_EQ(a.regions, std::vector<std::string>{"eu"});
  EXPECT_TRUE(a.net.isConnectedAndReady());
  InRoom("mert", "r1");
  ASSERT_TRUE(a.net.JoinLobby("fr"));
  ASSERT_TRUE(WaitUntil([&] { return a.joinedLobby && a.net.playersInRooms() == 1; }));
  EXPECT_EQ(a.net.playersOnMaster(), 1);
}

TEST_F(LobbyAndRooms, EveryWayOfLosingTheConnectionNamesItsCause) {
  server_->StopBackground();
  server::ServerConfig onlyThisGame;
  onlyThisGame.appId = kApp;
  StartServer(onlyThisGame);
  TestClient& leaver = Connect("leaver");
  leaver.net.Disconnect();
  ASSERT_TRUE(WaitUntil([&] { return leaver.disconnectCause.has_value(); }));
  EXPECT_EQ(*leaver.disconnectCause, DisconnectCause::ClientDisconnect);

  TestClient stranger;
  ASSERT_TRUE(stranger.net.Connect("127.0.0.1", port(), "another-app", "1.0", "s"));
  for (int i = 0; i < 3000 && !stranger.disconnectCause; ++i) {
    stranger.net.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(stranger.disconnectCause, DisconnectCause::InvalidAuthentication);

  // Nothing listens on the port of a stopped server.
  uint16_t stoppedPort = port();
  TestClient& player = Connect("player");
  server_.reset();  // a server shutting down tells its clients
  ASSERT_TRUE(WaitUntil([&] { return player.disconnectCause.has_value(); }));
  EXPECT_EQ(*player.disconnectCause, DisconnectCause::ServerDisconnect);
  ClientConfig quick;
  quick.connectTimeoutMs = 300;
  TestClient late(quick);
  ASSERT_TRUE(late.net.Connect("127.0.0.1", stoppedPort, kApp, "1.0", "late"));
  for (int i = 0; i < 3000 && !late.disconnectCause; ++i) {
    late.net.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(late.disconnectCause, DisconnectCause::ConnectFailed);
  EXPECT_STREQ(DisconnectCauseName(DisconnectCause::ConnectFailed), "ConnectFailed");
}

TEST_F(LobbyAndRooms, TheLobbyListsRoomsAndSendsOnlyChanges) {
  TestClient& watcher = Connect("watcher");
  ASSERT_TRUE(watcher.net.JoinLobby("fr"));
  ASSERT_TRUE(WaitUntil([&] { return watcher.joinedLobby; }));

  TestClient& a = Connect("ayse");
  a.net.JoinLobby("fr");
  ASSERT_TRUE(WaitUntil([&] { return a.joinedLobby; }));
  RoomOptions open;
  a.net.CreateRoom("open1", open);
  TestClient& b = Connect("mert");
  b.net.JoinLobby("fr");
  ASSERT_TRUE(WaitUntil([&] { return b.joinedLobby; }));
  b.net.CreateRoom("locked1", Locked("s3cret"));
  ASSERT_TRUE(WaitUntil([&] { return watcher.lobby.size() == 2; }));

  const RoomInfo& o = watcher.lobby.at("open1");
  EXPECT_EQ(o.playerCount, 1);
  EXPECT_EQ(o.maxPlayers, 6);
  EXPECT_TRUE(o.isOpen);
  EXPECT_TRUE(o.isVisible);
  EXPECT_FALSE(o.isLocked());
  const RoomInfo& l = watcher.lobby.at("locked1");
  ASSERT_TRUE(l.isLocked());
  // The lobby learns that the room is locked, never the password.
  EXPECT_EQ(l.lobbyProperties.at("p").AsString(), kLockedPlaceholder);

  // A second player in open1: the next delta holds that room alone.
  std::vector<RoomInfo> lastDelta;
  watcher.net.callbacks().onRoomListUpdate = [&](const std::vector<RoomInfo>& changed) {
    lastDelta = changed;
  };
  TestClient& c = Connect("cem");
  c.net.JoinRoom("open1");
  ASSERT_TRUE(WaitUntil([&] { return lastDelta.size() == 1 && lastDelta[0].playerCount == 2; }));
  EXPECT_EQ(lastDelta[0].name, "open1");

  // The last player leaving removes the room from the list.
  lastDelta.clear();
  b.net.LeaveRoom();
  ASSERT_TRUE(WaitUntil([&] { return !lastDelta.empty(); }));
  ASSERT_EQ(lastDelta.size(), 1u);
  EXPECT_EQ(lastDelta[0].name, "locked1");
  EXPECT_TRUE(lastDelta[0].removedFromList);
}

TEST_F(LobbyAndRooms, ClientsOfDifferentGameVersionsNeverSeeEachOther) {
  TestClient& old = Connect("old", "1.0");
  TestClient& fresh = Connect("new", "2.0");
  old.net.JoinLobby("fr");
  fresh.net.JoinLobby("fr");
  ASSERT_TRUE(WaitUntil([&] { return old.joinedLobby && fresh.joinedLobby; }));
  old.net.CreateRoom("shared", {});
  ASSERT_TRUE(WaitUntil([&] { return old.joinedRoom == 1; }));
  PumpFor(0.15);
  EXPECT_TRUE(fresh.lobby.empty());
  EXPECT_EQ(fresh.net.playersInRooms(), 0);

  // The same name is a different room for the other version.
  fresh.net.JoinRoom("shared");
  ASSERT_TRUE(WaitUntil([&] { return fresh.failCode != 0; }));
  EXPECT_EQ(fresh.failCode, static_cast<int16_t>(JoinError::RoomNotFound));
  fresh.net.JoinOrCreateRoom("shared", {});
  ASSERT_TRUE(WaitUntil([&] { return fresh.joinedRoom == 1; }));
  EXPECT_EQ(fresh.net.players().size(), 1u);
  EXPECT_EQ(old.net.players().size(), 1u);
}

TEST_F(LobbyAndRooms, AFullRoomRefusesTheNextPlayer) {
  RoomOptions two;
  two.maxPlayers = 2;
  InRoom("a", "duo", two);
  InRoom("b", "duo", two);
  TestClient& c = Connect("c");
  c.net.JoinRoom("duo");
  ASSERT_TRUE(WaitUntil([&] { return c.failCode != 0; }));
  EXPECT_EQ(c.failCode, static_cast<int16_t>(JoinError::RoomFull));
  EXPECT_EQ(c.failMessage, "The room is full");
  EXPECT_FALSE(c.net.inRoom());
  EXPECT_TRUE(c.net.isConnectedAndReady());  // it can try elsewhere
}

TEST_F(LobbyAndRooms, ALockedRoomChecksThePasswordOnTheServer) {
  TestClient& owner = Connect("owner");
  owner.net.CreateRoom("vault", Locked("s3cret"));
  ASSERT_TRUE(WaitUntil([&] { return owner.joinedRoom == 1; }));
  // Even room members see only the placeholder.
  EXPECT_EQ(owner.net.roomProperties().at("p").AsString(), kLockedPlaceholder);

  struct Case {
    const char* password;
    bool joins;
  } cases[] = {
      {"", false}, {"s3cre", false}, {"s3cret!", false}, {"S3CRET", false}, {"s3cret", true}};
  for (const Case& k : cases) {
    TestClient& c = Connect(std::string("guest-") + k.password);
    c.net.JoinRoom("vault", k.password);
    ASSERT_TRUE(WaitUntil([&] { return c.joinedRoom || c.failCode; })) << k.password;
    EXPECT_EQ(c.joinedRoom == 1, k.joins) << "password '" << k.password << "'";
    if (!k.joins) {
      EXPECT_EQ(c.failCode, static_cast<int16_t>(JoinError::WrongPassword));
    }
  }
}

TEST_F(LobbyAndRooms, PlayerPropertiesReachPlayersWhoJoinLater) {
  TestClient& a = Connect("ayse");
  a.net.SetLocalPlayerProperties({{"cc", NetValue(int32_t{3})}, {"p", NetValue("34 ABC")}});
  a.net.JoinOrCreateRoom("r", {});
  ASSERT_TRUE(WaitUntil([&] { return a.joinedRoom == 1; }));
  a.net.SetLocalPlayerProperties({{"sf", NetValue(0.3f)}, {"p", NetValue()}});  // "p" removed
  PumpFor(0.05);

  TestClient& b = InRoom("mert", "r");
  const NetPlayer* seen = b.net.player(a.net.localActorNumber());
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->nickname, "ayse");
  EXPECT_EQ(seen->customProperties.at("cc").AsInt(), 3);
  EXPECT_EQ(seen->customProperties.at("sf").AsFloat(), 0.3f);
  EXPECT_EQ(seen->customProperties.count("p"), 0u);

  // Later changes reach those present.
  a.net.SetLocalPlayerProperties({{"cc", NetValue(int32_t{5})}});
  ASSERT_TRUE(WaitUntil([&] {
    return b.net.player(a.net.localActorNumber())->customProperties.at("cc").AsInt() == 5;
  }));
}

TEST_F(LobbyAndRooms, TheMasterRoleMovesOnWhenTheMasterLeaves) {
  TestClient& a = InRoom("a", "r");
  TestClient& b = InRoom("b", "r");
  TestClient& c = InRoom("c", "r");
  EXPECT_TRUE(a.net.isMasterClient());
  EXPECT_EQ(c.net.masterActorNumber(), a.net.localActorNumber());
  int32_t bActor = b.net.localActorNumber();
  a.net.LeaveRoom();
  ASSERT_TRUE(WaitUntil([&] { return b.newMaster == bActor && c.newMaster == bActor; }));
  EXPECT_TRUE(b.net.isMasterClient());
  EXPECT_EQ(c.net.otherPlayers().size(), 1u);
  EXPECT_EQ(a.leftRoom, 1);
  EXPECT_FALSE(a.net.inRoom());
}

TEST_F(LobbyAndRooms, TheMastersSceneIsLoadedByPlayersWhoSyncScenes) {
  TestClient& a = InRoom("a", "r");
  TestClient& b = InRoom("b", "r");
  b.net.SetAutomaticallySyncScene(true);
  float progress = 0.25f;
  b.net.callbacks().sceneLoadProgress = [&] { return progress; };
  a.net.LoadLevel("Multi");
  ASSERT_TRUE(WaitUntil([&] { return !b.loadedScenes.empty(); }));
  EXPECT_EQ(b.loadedScenes, std::vector<std::string>{"Multi"});
  EXPECT_EQ(b.net.levelLoadingProgress(), 0.25f);
  progress = 1.0f;
  EXPECT_EQ(b.net.levelLoadingProgress(), 1.0f);

  // A late joiner with sync on is told the scene on joining.
  TestClient& c = Connect("c");
  c.net.SetAutomaticallySyncScene(true);
  c.net.JoinRoom("r");
  ASSERT_TRUE(WaitUntil([&] { return c.joinedRoom == 1; }));
  EXPECT_EQ(c.loadedScenes, std::vector<std::string>{"Multi"});

  // Only the master sets the room's scene.
  b.net.LoadLevel("Other");
  PumpFor(0.1);
  EXPECT_EQ(c.loadedScenes, std::vector<std::string>{"Multi"});
}

}  // namespace
}  // namespace orv::net::test
