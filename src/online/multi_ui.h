#pragma once
// The lobby controller of the menu's online panel: connects to the room
// service with a nickname, lists the rooms of the lobby "fr", creates open or
// password rooms and joins them; joining a room loads the online scene.
// One per menu scene; it also takes the client's connection and lobby
// callbacks while it lives (and gives them back when it goes).
//
// Room passwords are checked by the server: a locked room's listing carries
// only the lock, the typed password goes with the join, and a refusal shows
// "wrongpass" while the player stays in the lobby.
//
// [SECTION] connecting  [SECTION] nickname  [SECTION] room list
// [SECTION] rooms  [SECTION] panels  [SECTION] service callbacks
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/net/disconnect_cause.h"
#include "platform/net/room_info.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace orv {

class NetworkObjects;

namespace net {
class NetworkClient;
struct NetPlayer;
}  // namespace net

class MultiUI : public Component {
 public:
  static constexpr const char* kLobbyName = "fr";
  static constexpr const char* kOnlineScene = "Multi";
  static constexpr const char* kPlayerNameKey = "playerName";
  static constexpr const char* kListEntryTemplate = "RoomListing";
  static constexpr uint8_t kMaxPlayers = 6;
  static constexpr float kRowHeight = 30;  // list content grows by this per room past ten

  static inline Ref<MultiUI> instance;

  std::map<std::string, net::RoomInfo> cachedRoomList;
  std::map<std::string, Ref<GameObject>> roomListEntries;
  std::string playerName, roomName, lockedRoomName, password;
  std::string gameVersion;
  std::vector<std::string> checklist;  // reserved nicknames, lower case
  bool isFailed = false;

  // Scene references (set by the canvas builder).
  Ref<RectTransform> roomListContent;
  Ref<ScrollRect> roomListScroll;
  Ref<GameObject> createRoomPanel, enterPasswordPanel, loadingPanel, errorPanel;
  Ref<InputField> nicknameInput, roomNameInput, newPasswordInput, enteredPasswordInput;
  Ref<Toggle> isLockedToggle;
  Ref<Text> listTitleText, onlinePlayersText, nicknameText, serverLocationText, errorText,
      passwordPanelText, loadingText;
  Ref<Button> roomCreateBtn;

  // [SECTION] operations bound to the controls (and to scripts)
  void ConnectUI();
  void CheckStatus();
  void ModeFreeBtn();
  void CreateRoomBtn();
  void CloseCreateRoom();
  void OnCreateRoomButtonClicked();
  void LeaveRoomBtn();
  void CloseMultiMenu();
  void SetPlayerName();
  void SetRoomNameFree(const std::string& text);
  void SetPassword(const std::string& text);
  void LockToggle(bool on);
  void PasswordOK();
  void ClosePasswordPop();
  void ChangePlayerNickBtn() {}
  void CloseChangeNick() {}
  void OnRandomRoomClicked() {}

  // Called by RoomListing.
  void ShowPasswordPop(const std::string& lockedRoom);
  void JoinOpenRoom(const std::string& name);

  // The nickname after the reserved-name rule: "FAKE" appended once per
  // reserved entry equal to the lower-cased name.
  static std::string CheckReserved(const std::string& name, const std::vector<std::string>& list);
  // "player" or "room" followed by four random digits.
  static std::string RandomName(const std::string& prefix);

  static void RegisterOps();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  net::NetworkClient& client();
  NetworkObjects& objects();
  void OnServiceShutdown();
  void HookCallbacks();
  void UnhookCallbacks();
  static void ClearClientSlots(net::NetworkClient& client);
  bool InternetReachable() const;
  void ShowError(const std::string& text);
  void SetNicknameFromStore();
  void ApplyNickname(std::string name);
  void JoinLobby();
  void ClearRoomListView();
  void UpdateCachedRoomList(const std::vector<net::RoomInfo>& rooms);
  void UpdateRoomListView();
  void StartLoadingOnlineScene();
  Routine LoadOnlineScene();
  void SetActive(Ref<GameObject>& panel, bool on);

  // [SECTION] service callbacks
  void OnConnectedToMaster();
  void OnJoinedLobby();
  void OnLeftLobby();
  void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms);
  void OnJoinedRoom();
  void OnJoinRoomFailed(int16_t code, const std::string& message);
  void OnLeftRoom();
  void OnDisconnected(net::DisconnectCause cause);
  void OnCustomAuthenticationFailed(const std::string& message);
  void OnRegionListReceived();
  void OnPlayerEntered(const net::NetPlayer& player);

  NetworkObjects* objects_ = nullptr;  // the game's layer while it lives
  bool started_ = false;
  bool loadingScene_ = false;
  bool joiningLocked_ = false;  // the join in flight carries a typed password
  bool reconnecting_ = false;   // a new nickname: the lobby connects again under it
  bool createPending_ = false;  // create clicked before the lobby was reached
  float baseContentHeight_ = 0;
};

}  // namespace orv
