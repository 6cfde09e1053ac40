// The lobby of the menu's online panel against a real room server on
// loopback, with bare clients as the other players.
#include <gtest/gtest.h>

#include <regex>

#include "game/online/lobby_fixture.h"
#include "online/online_settings.h"
#include "platform/ads/ad_overlay.h"
#include "platform/core/debug.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/ui/text.h"
#include "settings/localization.h"
#include "support/local_ads.h"

namespace orv::gametest {
namespace {

bool Active(const Ref<GameObject>& go) { return go && go->activeSelf(); }

bool FourDigits(const std::string& name, const std::string& prefix) {
  return std::regex_match(name, std::regex(prefix + "[1-9][0-9]{3}"));
}

TEST_F(LobbyTest, TheLobbysFixedLabelsFollowALanguageChangeAtOnce) {
  PlayerPrefs::SetInt("firstCar", 1);
  MultiUI& lobby = OpenLobby();
  Ops::Call("MultiUI.CreateRoomBtn");
  ASSERT_TRUE(Active(lobby.createRoomPanel));
  GameObject* title = lobby.createRoomPanel->FindChild("Title");
  ASSERT_NE(title, nullptr);
  Text* text = title->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Create room");
  Localization::Instance()->SetLanguage("Turkish");
  EXPECT_EQ(text->text, "Oda olu\u015ftur");
  Localization::Instance()->SetLanguage("English");
  EXPECT_EQ(text->text, "Create room");
}

TEST_F(LobbyTest, ALockedRoomShowsItsCountButNotItsPasswordAndLetsOnlyTheRightOneIn) {
  LogCapture log;
  PlayerPrefs::SetInt("firstCar", 1);
  Peer& host = PeerInRoom("host", "den", Locked("s3cret"));
  host.net.LoadLevel(MultiUI::kOnlineScene);  // the host's game is in the room's scene
  MultiUI& lobby = OpenLobby();
  ASSERT_TRUE(WaitForRows(1));
  RoomListing* row = Rows().at("den");
  EXPECT_TRUE(row->locked);
  EXPECT_TRUE(row->lockImage->gameObject()->activeSelf());
  EXPECT_EQ(row->playerCountText->text, "1 / 6");
  EXPECT_EQ(row->indexText->text, "#1");
  EXPECT_TRUE(row->joinButton->interactable);
  EXPECT_EQ(row->colorImage->color, RoomListing::kFreeColor);
  for (const auto& [key, value] : lobby.cachedRoomList.at("den").lobbyProperties)
    EXPECT_NE(value.AsString(), "s3cret") << "the listing shows the password under " << key;

  row->Join();
  ASSERT_TRUE(Active(lobby.enterPasswordPanel));
  EXPECT_EQ(lobby.passwordPanelText->text, "Enter the room password");
  struct Try {
    const char* typed;
    bool getsIn;
  };
  for (Try t : {Try{"wrong", false}, Try{"", false}, Try{"s3cret", true}}) {
    SCOPED_TRACE(t.typed);
    Ops::Call("MultiUI.SetEnteredPassword", std::string(t.typed));
    Ops::Call("MultiUI.PasswordOK");
    if (!t.getsIn) {
      ASSERT_TRUE(RunUntil([&] { return lobby.passwordPanelText->text == "Wrong password"; }));
      EXPECT_FALSE(client().inRoom());
      EXPECT_TRUE(client().inLobby()) << "a wrong password keeps the player in the lobby";
      EXPECT_FALSE(Active(lobby.loadingPanel));
      EXPECT_FALSE(Active(lobby.errorPanel));
      lobby.passwordPanelText->text = "";
    } else {
      ASSERT_TRUE(RunUntil([&] {
        return SceneManager::GetActiveScene()->name() == MultiUI::kOnlineScene;
      })) << "joining the room loads the online scene";
      EXPECT_EQ(client().roomName(), "den");
      EXPECT_TRUE(RunUntil([&] { return host.net.players().size() == 2; }));
    }
  }
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << "logged: " << line;
}

TEST_F(LobbyTest, RowsShowFullRoomsDisabledAndDropRoomsThatWentAway) {
  PlayerPrefs::SetInt("firstCar", 1);
  net::RoomOptions one;
  one.maxPlayers = 1;
  Peer& solo = PeerInRoom("solo", "tiny", one);
  PeerInRoom("pal", "open");
  MultiUI& lobby = OpenLobby();
  ASSERT_TRUE(WaitForRows(2));
  struct Case {
    const char* room;
    const char* count;
    bool joinable;
    Color color;
  };
  for (Case c : {Case{"tiny", "1 / 1", false, RoomListing::kFullColor},
                 Case{"open", "1 / 6", true, RoomListing::kFreeColor}}) {
    SCOPED_TRACE(c.room);
    RoomListing* row = Rows().at(c.room);
    EXPECT_EQ(row->playerCountText->text, c.count);
    EXPECT_EQ(row->joinButton->interactable, c.joinable);
    EXPECT_EQ(row->colorImage->color, c.color);
    EXPECT_FALSE(row->lockImage->gameObject()->activeSelf());
  }
  EXPECT_NE(lobby.onlinePlayersText->text.find("3"), std::string::npos)
      << "the lobby counts everyone online: " << lobby.onlinePlayersText->text;
  EXPECT_EQ(lobby.serverLocationText->text, "Server: eu");

  solo.net.LeaveRoom();  // an empty room closes
  ASSERT_TRUE(WaitForRows(1));
  EXPECT_EQ(Rows().count("tiny"), 0u);
  EXPECT_EQ(lobby.cachedRoomList.count("tiny"), 0u);
}

TEST_F(LobbyTest, PastTenRoomsTheListGrowsThirtyUnitsARoom) {
  PlayerPrefs::SetInt("firstCar", 1);
  MultiUI& lobby = OpenLobby();
  const float authored = lobby.roomListContent->sizeDelta.y;
  ASSERT_LT(authored, 330.0f);
  struct Case {
    int rooms;
    float height;
  };
  int made = 0;
  for (Case c : {Case{10, authored}, Case{11, 330}, Case{12, 360}}) {
    SCOPED_TRACE(c.rooms);
    for (; made < c.rooms; ++made)
      PeerInRoom("p" + std::to_string(made), "room-" + std::to_string(made));
    ASSERT_TRUE(WaitForRows(static_cast<size_t>(c.rooms)));
    EXPECT_FLOAT_EQ(lobby.roomListContent->sizeDelta.y, c.height);
  }
}

TEST_F(LobbyTest, NicknamesAreStoredUsedAndKeptOffReservedNames) {
  PlayerPrefs::SetInt("firstCar", 1);
  ASSERT_FALSE(OnlineSettings::ReservedNicknames().empty());
  const std::string reserved = OnlineSettings::ReservedNicknames().front();
  std::string shouted = reserved;
  shouted[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shouted[0])));

  MultiUI& lobby = OpenLobby();
  // A first visit makes up a name and stores it at once.
  EXPECT_TRUE(FourDigits(lobby.playerName, "player")) << lobby.playerName;
  EXPECT_EQ(PlayerPrefs::GetString("playerName"), lobby.playerName);
  EXPECT_EQ(client().nickname(), lobby.playerName);

  struct Case {
    std::string typed, expected;  // empty expected: "player" and four digits
  };
  for (const Case& c : {Case{"Ayşe", "Ayşe"}, Case{shouted, shouted + "FAKE"},
                        Case{reserved, reserved + "FAKE"}, Case{"", ""}}) {
    SCOPED_TRACE(c.typed);
    Ops::Call("MultiUI.SetPlayerName", c.typed);
    if (c.expected.empty())
      EXPECT_TRUE(FourDigits(lobby.playerName, "player")) << lobby.playerName;
    else
      EXPECT_EQ(lobby.playerName, c.expected);
    EXPECT_EQ(lobby.nicknameText->text, lobby.playerName);
    EXPECT_EQ(lobby.nicknameInput->text(), lobby.playerName);
    EXPECT_EQ(PlayerPrefs::GetString("playerName"), lobby.playerName);
    ASSERT_TRUE(RunUntil([&] {
      return client().inLobby() && client().nickname() == lobby.playerName;
    })) << "the service goes on under the new name";
  }
}

TEST_F(LobbyTest, CreatedRoomsAreNamedOpenOrLockedAsThePanelSays) {
  PlayerPrefs::SetInt("firstCar", 1);
  Peer& watcher = ConnectPeer("watcher");
  watcher.net.JoinLobby(MultiUI::kLobbyName);
  MultiUI& lobby = OpenLobby();
  Ops::Call("MultiUI.CreateRoomBtn");
  ASSERT_TRUE(Active(lobby.createRoomPanel));
  EXPECT_TRUE(lobby.roomCreateBtn->interactable);
  // Locked with no password: the button waits for one.
  Ops::Call("MultiUI.LockToggle", true);
  EXPECT_FALSE(lobby.roomCreateBtn->interactable);
  Ops::Call("MultiUI.SetPassword", std::string("k3y"));
  EXPECT_TRUE(lobby.roomCreateBtn->interactable);
  Ops::Call("MultiUI.SetPassword", std::string(""));
  EXPECT_FALSE(lobby.roomCreateBtn->interactable);
  Ops::Call("MultiUI.SetPassword", std::string("k3y"));
  Ops::Call("MultiUI.SetRoomNameFree", std::string(""));
  Ops::Call("MultiUI.OnCreateRoomButtonClicked");
  ASSERT_TRUE(RunUntil([&] { return client().inRoom(); }));
  const std::string made = client().roomName();
  EXPECT_TRUE(FourDigits(made, "room")) << made;
  ASSERT_TRUE(RunUntil([&] { return watcher.rooms.count(made) == 1; }));
  const net::RoomInfo& seen = watcher.rooms.at(made);
  EXPECT_TRUE(seen.isLocked());
  EXPECT_EQ(seen.maxPlayers, 6);
  EXPECT_NE(seen.lobbyProperties.at("p").AsString(), "k3y");
  ASSERT_TRUE(
      RunUntil([&] { return SceneManager::GetActiveScene()->name() == MultiUI::kOnlineScene; }));

  // The server checks the password of a room made here, too.
  Peer& guest = ConnectPeer("guest");
  int16_t refused = 0;
  guest.net.callbacks().onJoinRoomFailed = [&](int16_t code, const std::string&) {
    refused = code;
  };
  guest.net.JoinRoom(made, "nope");
  ASSERT_TRUE(RunUntil([&] { return refused != 0; }));
  EXPECT_EQ(refused, static_cast<int16_t>(net::JoinError::WrongPassword));
  guest.net.JoinRoom(made, "k3y");
  EXPECT_TRUE(RunUntil([&] { return guest.inRoom; }));
}

TEST_F(LobbyTest, AnOpenRoomFromThePanelIsJoinedOrCreatedAndJoinedFromTheList) {
  PlayerPrefs::SetInt("firstCar", 1);
  Peer& friendInLobby = ConnectPeer("friend");
  friendInLobby.net.JoinLobby(MultiUI::kLobbyName);
  OpenLobby();
  Ops::Call("MultiUI.CreateRoomBtn");
  Ops::Call("MultiUI.SetRoomNameFree", std::string("Friday"));
  Ops::Call("MultiUI.OnCreateRoomButtonClicked");
  ASSERT_TRUE(RunUntil([&] { return friendInLobby.rooms.count("Friday") == 1; }));
  const net::RoomInfo& seen = friendInLobby.rooms.at("Friday");
  EXPECT_FALSE(seen.isLocked());
  EXPECT_EQ(seen.playerCount, 1);
  friendInLobby.net.JoinRoom("Friday");
  EXPECT_TRUE(RunUntil([&] { return friendInLobby.inRoom; }));
}

TEST_F(LobbyTest, ConnectionTroubleShowsTheErrorPanelAndRetryRecovers) {
  PlayerPrefs::SetInt("firstCar", 1);
  NetworkService::SetReachableOverride(false);
  EnterMenu();
  menu()->OpenMulti();
  ASSERT_TRUE(RunUntil([] { return MultiUI::instance && MultiUI::instance->isFailed; }));
  MultiUI& lobby = *MultiUI::instance.get();
  EXPECT_TRUE(Active(lobby.errorPanel));
  EXPECT_FALSE(Active(lobby.loadingPanel));
  EXPECT_EQ(lobby.errorText->text, "Check your internet connection");
  EXPECT_TRUE(lobby.isFailed);
  Ops::Call("MultiUI.CheckStatus");
  EXPECT_TRUE(Active(lobby.errorPanel)) << "still no internet";
  EXPECT_FALSE(client().isConnected());

  NetworkService::SetReachableOverride(true);
  Ops::Call("MultiUI.CheckStatus");
  ASSERT_TRUE(RunUntil([&] { return client().inLobby(); }));
  EXPECT_FALSE(Active(lobby.errorPanel));
  EXPECT_FALSE(lobby.isFailed);

  server_.reset();  // the server goes away under the lobby
  ASSERT_TRUE(RunUntil([&] { return Active(lobby.errorPanel); }));
  EXPECT_EQ(lobby.errorText->text, "ServerDisconnect");
  EXPECT_TRUE(lobby.isFailed);
}

TEST_F(LobbyTest, ARewardedAdOpensOnlinePlayForTheRunAndAMissingAdForOneVisit) {
  PlayerPrefs::SetInt("firstCar", 1);
  auto lockShown = [] {
    MultiLock* lock = FindObjectOfType<MultiLock>(true);
    return lock && lock->gameObject()->activeSelf();
  };
  LocalAdProvider* ads = test::InstallQuickLocalAds(1);
  // No ad loaded yet: open for this visit only.
  EnterMenu();
  ASSERT_TRUE(lockShown());
  Ops::Call("MultiLock.OpenPopUp");
  Ops::Call("MultiLock.Watch");
  Seconds(0.6);
  EXPECT_FALSE(lockShown());
  EXPECT_FALSE(MultiLock::isOpened);
  EnterMenu();
  EXPECT_TRUE(lockShown()) << "the next menu visit is locked again";

  Seconds(0.5);  // an ad has loaded
  Ops::Call("MultiLock.OpenPopUp");
  Seconds(0.6);
  EXPECT_TRUE(ui().multiLock->gameObject()->activeSelf());
  Ops::Call("MultiLock.Watch");
  Seconds(1.5);
  ASSERT_TRUE(ads->overlay());
  ads->overlay()->Close();
  Seconds(0.5);
  EXPECT_TRUE(MultiLock::isOpened);
  EXPECT_FALSE(lockShown());
  EnterMenu();
  Frames(2);
  EXPECT_FALSE(lockShown()) << "opened for the rest of the run";
  AdSdk::Install(nullptr);
}

}  // namespace
}  // namespace orv::gametest
