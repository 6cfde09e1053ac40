#include "online/multi_ui.h"

#include <algorithm>
#include <cctype>

#include "core/utils.h"
#include "garage/ui_manager.h"
#include "online/appearance_properties.h"
#include "online/online_settings.h"
#include "online/room_listing.h"
#include "platform/core/debug.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/net/network_service.h"
#include "platform/netobj/network_objects.h"
#include "settings/localize.h"
#include "settings/sound_manager.h"

namespace orv {

namespace {

std::string FormatOne(std::string format, const std::string& value) {
  auto at = format.find("{0}");
  if (at != std::string::npos) format.replace(at, 3, value);
  return format;
}

void FadeMusic() {
  if (SoundManager* s = SoundManager::instance.get()) s->FadeMusic();
}

}  // namespace

net::NetworkClient& MultiUI::client() { return objects().client(); }

NetworkObjects& MultiUI::objects() {
  if (!objects_) objects_ = &NetworkObjects::Main();
  return *objects_;
}

void MultiUI::OnServiceShutdown() {
  // The layer may already be gone with its lists; the client still lives
  // while its service shuts down, and its slots must not keep this lobby.
  objects_ = nullptr;
  ClearClientSlots(NetworkService::Get().client());
}

// ---- lifecycle -----------------------------------------------------------------------

void MultiUI::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  NetworkService::onShutdown().Add(this, &MultiUI::OnServiceShutdown);
  gameVersion = NetworkSettings::GameVersion();
  checklist = OnlineSettings::ReservedNicknames();
  client().SetAutomaticallySyncScene(true);
  cachedRoomList.clear();
  roomListEntries.clear();
  if (RectTransform* c = roomListContent.get()) baseContentHeight_ = c->sizeDelta.y;
  Ref<MultiUI> self(this);
  if (InputField* in = nicknameInput.get())
    in->onEndEdit.AddListener([self](const std::string&) {
      if (MultiUI* m = self.get()) m->SetPlayerName();
    });
  HookCallbacks();
}

void MultiUI::Start() {
  started_ = true;
  net::NetworkClient& c = client();
  if (!c.isConnected()) {
    ConnectUI();
  } else if (c.isConnectedAndReady()) {
    JoinLobby();
    SetNicknameFromStore();
  }
}

void MultiUI::OnEnable() {
  // The panel shown again after CloseMultiMenu disconnected: connect anew
  // rather than leave the player in front of an empty list.
  if (started_ && !client().isConnected() && !isFailed) ConnectUI();
}

void MultiUI::OnDestroy() {
  if (instance.get() != this) return;
  NetworkService::onShutdown().Remove(this, &MultiUI::OnServiceShutdown);
  // Without a live layer there is nothing to give back (and no reason to
  // start the service again just for that).
  if (objects_) UnhookCallbacks();
  instance = nullptr;
}

void MultiUI::HookCallbacks() {
  Ref<MultiUI> self(this);
  auto& cb = client().callbacks();
  cb.onConnectedToMaster = [self] {
    if (MultiUI* m = self.get()) m->OnConnectedToMaster();
  };
  cb.onDisconnected = [self](net::DisconnectCause cause) {
    if (MultiUI* m = self.get()) m->OnDisconnected(cause);
  };
  cb.onCustomAuthenticationFailed = [self](const std::string& message) {
    if (MultiUI* m = self.get()) m->OnCustomAuthenticationFailed(message);
  };
  cb.onRegionListReceived = [self](const std::vector<std::string>&) {
    if (MultiUI* m = self.get()) m->OnRegionListReceived();
  };
  cb.onJoinedLobby = [self] {
    if (MultiUI* m = self.get()) m->OnJoinedLobby();
  };
  cb.onLeftLobby = [self] {
    if (MultiUI* m = self.get()) m->OnLeftLobby();
  };
  cb.onRoomListUpdate = [self](const std::vector<net::RoomInfo>& rooms) {
    if (MultiUI* m = self.get()) m->OnRoomListUpdate(rooms);
  };
  cb.onJoinRoomFailed = [self](int16_t code, const std::string& message) {
    if (MultiUI* m = self.get()) m->OnJoinRoomFailed(code, message);
  };
  NetworkObjects& objects = this->objects();
  objects.onJoinedRoom.Add(this, &MultiUI::OnJoinedRoom);
  objects.onLeftRoom.Add(this, &MultiUI::OnLeftRoom);
  objects.onPlayerEntered.Add(this, &MultiUI::OnPlayerEntered);
}

void MultiUI::UnhookCallbacks() {
  if (!objects_) return;
  ClearClientSlots(objects_->client());
  NetworkObjects& objects = *objects_;
  objects.onJoinedRoom.Remove(this, &MultiUI::OnJoinedRoom);
  objects.onLeftRoom.Remove(this, &MultiUI::OnLeftRoom);
  objects.onPlayerEntered.Remove(this, &MultiUI::OnPlayerEntered);
}

void MultiUI::ClearClientSlots(net::NetworkClient& client) {
  auto& cb = client.callbacks();
  cb.onConnectedToMaster = nullptr;
  cb.onDisconnected = nullptr;
  cb.onCustomAuthenticationFailed = nullptr;
  cb.onRegionListReceived = nullptr;
  cb.onJoinedLobby = nullptr;
  cb.onLeftLobby = nullptr;
  cb.onRoomListUpdate = nullptr;
  cb.onJoinRoomFailed = nullptr;
}

void MultiUI::SetActive(Ref<GameObject>& panel, bool on) {
  if (GameObject* p = panel.get()) p->SetActive(on);
}

// ---- [SECTION] connecting ----------------------------------------------------------

bool MultiUI::InternetReachable() const { return NetworkService::IsReachable(); }

void MultiUI::ShowError(const std::string& text) {
  SetActive(loadingPanel, false);
  SetActive(errorPanel, true);
  if (Text* t = errorText.get()) t->text = text;
  isFailed = true;
}

void MultiUI::ConnectUI() {
  SetActive(loadingPanel, true);
  SetActive(errorPanel, false);
  isFailed = false;
  if (!InternetReachable()) {
    Debug::Log("online: no internet");
    ShowError(Localize("checkinternet", "Check your internet connection"));
    return;
  }
  SetNicknameFromStore();
  Debug::Log("online: connecting as '" + playerName + "' (version " + gameVersion + ")");
  if (!NetworkService::Get().Connect(playerName))
    ShowError(net::DisconnectCauseName(net::DisconnectCause::ConnectFailed));
}

void MultiUI::CheckStatus() {
  net::NetworkClient& c = client();
  if (isFailed) {
    if (!InternetReachable()) {
      ShowError(Localize("checkinternet", "Check your internet connection"));
      return;
    }
    if (!c.isConnected()) ConnectUI();
    SetActive(createRoomPanel, false);
  }
  if (c.isConnectedAndReady() && !c.inRoom()) ModeFreeBtn();
}

void MultiUI::ModeFreeBtn() {
  net::NetworkClient& c = client();
  if (!c.isConnectedAndReady()) return;
  ClearRoomListView();
  SetActive(errorPanel, false);
  isFailed = false;
  if (c.inLobby()) {
    // Leaving and joining again makes the server send the whole list.
    c.LeaveLobby();
    cachedRoomList.clear();
  }
  JoinLobby();
  SetActive(loadingPanel, true);
}

void MultiUI::JoinLobby() {
  net::NetworkClient& c = client();
  if (c.inLobby()) return;
  c.JoinLobby(kLobbyName);
}

// ---- [SECTION] nickname --------------------------------------------------------------

std::string MultiUI::RandomName(const std::string& prefix) {
  return prefix + std::to_string(Random::Range(1000, 10000));
}

std::string MultiUI::CheckReserved(const std::string& name, const std::vector<std::string>& list) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  std::string out = name;
  for (const std::string& reserved : list)
    if (lower == reserved) out += "FAKE";
  return out;
}

void MultiUI::SetNicknameFromStore() {
  std::string name;
  if (PlayerPrefs::HasKey(kPlayerNameKey)) {
    name = PlayerPrefs::GetString(kPlayerNameKey);
  } else {
    name = RandomName("player");
    PlayerPrefs::SetString(kPlayerNameKey, name);
    PlayerPrefs::Save();
  }
  if (InputField* in = nicknameInput.get()) in->SetText(name, false);
  playerName = CheckReserved(name, checklist);
  if (Text* t = nicknameText.get()) t->text = playerName;
  // Before connecting the name goes with the hello; once connected the
  // service keeps the one it was given.
}

void MultiUI::SetPlayerName() {
  std::string name = nicknameInput ? nicknameInput->text() : std::string();
  if (name.empty()) name = RandomName("player");
  ApplyNickname(std::move(name));
}

void MultiUI::ApplyNickname(std::string name) {
  playerName = CheckReserved(name, checklist);
  if (InputField* in = nicknameInput.get()) in->SetText(playerName, false);
  if (Text* t = nicknameText.get()) t->text = playerName;
  PlayerPrefs::SetString(kPlayerNameKey, playerName);
  PlayerPrefs::Save();
  net::NetworkClient& c = client();
  // The service takes a nickname with the hello; a new one counts from the
  // next connection, so a connected lobby reconnects under it.
  if (c.isConnected() && c.nickname() != playerName && !c.inRoom()) {
    Debug::Log("online: reconnecting as '" + playerName + "'");
    c.Disconnect();
    reconnecting_ = true;
  }
}

// ---- [SECTION] room list -------------------------------------------------------------

void MultiUI::ClearRoomListView() {
  for (auto& [name, entry] : roomListEntries)
    if (GameObject* go = entry.get()) Destroy(go);
  roomListEntries.clear();
}

void MultiUI::UpdateCachedRoomList(const std::vector<net::RoomInfo>& rooms) {
  for (const net::RoomInfo& r : rooms) {
    if (r.isOpen && r.isVisible && !r.removedFromList)
      cachedRoomList[r.name] = r;
    else
      cachedRoomList.erase(r.name);
  }
}

void MultiUI::UpdateRoomListView() {
  RectTransform* content = roomListContent.get();
  if (!content) return;
  Template entry = Template::Find(kListEntryTemplate);
  int index = 1;
  for (const auto& [name, info] : cachedRoomList) {
    GameObject* go = Instantiate(entry, content->gameObject());
    if (!go) break;
    go->name = "Room " + std::to_string(index);
    go->transform().SetLocalScale({1, 1, 1});
    if (auto* rt = go->GetComponent<RectTransform>())
      rt->anchoredPosition = {0, -kRowHeight * static_cast<float>(index - 1)};
    if (auto* listing = go->GetComponent<RoomListing>())
      listing->Initialize(info.name, info.playerCount, info.maxPlayers, index, info.isLocked());
    roomListEntries[name] = go;
    ++index;
  }
  const int shown = index - 1;
  if (shown > 10) {
    float need = kRowHeight * static_cast<float>(shown);
    if (content->sizeDelta.y < need) content->sizeDelta = {content->sizeDelta.x, need};
  }
}

void MultiUI::OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) {
  net::NetworkClient& c = client();
  if (Text* t = onlinePlayersText.get())
    t->text = Localize("online.players", "Players") + ": " +
              std::to_string(c.playersOnMaster() + c.playersInRooms());
  ClearRoomListView();
  UpdateCachedRoomList(rooms);
  UpdateRoomListView();
}

// ---- [SECTION] rooms -----------------------------------------------------------------

void MultiUI::CreateRoomBtn() {
  SetActive(createRoomPanel, true);
  if (Toggle* t = isLockedToggle.get()) LockToggle(t->isOn());
}

void MultiUI::CloseCreateRoom() { SetActive(createRoomPanel, false); }

void MultiUI::SetRoomNameFree(const std::string& text) { roomName = text; }

void MultiUI::SetPassword(const std::string& text) {
  password = text;
  if (isLockedToggle && isLockedToggle->isOn() && roomCreateBtn)
    roomCreateBtn->interactable = !password.empty();
}

void MultiUI::LockToggle(bool on) {
  if (Button* b = roomCreateBtn.get()) b->interactable = !on || !password.empty();
  // The password field only matters for a locked room.
  if (InputField* f = newPasswordInput.get()) f->interactable = on;
}

void MultiUI::OnCreateRoomButtonClicked() {
  net::NetworkClient& c = client();
  if (c.inRoom() || c.state() == net::ClientState::Disconnected) return;
  const bool locked = isLockedToggle && isLockedToggle->isOn();
  if (locked && password.empty()) return;  // the button is disabled then
  SetActive(loadingPanel, true);
  if (!c.inLobby()) {
    // Rooms are made in the lobby; a click while it is still being joined
    // goes out once it is.
    createPending_ = true;
    if (c.isConnectedAndReady()) JoinLobby();
    return;
  }
  createPending_ = false;
  if (roomName.empty()) {
    roomName = RandomName("room");
    if (InputField* in = roomNameInput.get()) in->SetText(roomName, false);
  }
  net::RoomOptions options;
  options.maxPlayers = kMaxPlayers;
  options.isVisible = true;
  options.isOpen = true;
  options.publishUserId = true;
  if (locked) {
    options.customProperties = {{net::kLockKey, net::NetValue(password)}};
    options.lobbyProperties = {net::kLockKey};
    Debug::Log("online: creating locked room '" + roomName + "'");
    c.CreateRoom(roomName, options);
  } else {
    Debug::Log("online: joining or creating room '" + roomName + "'");
    c.JoinOrCreateRoom(roomName, options);
  }
}

void MultiUI::JoinOpenRoom(const std::string& name) {
  net::NetworkClient& c = client();
  SetActive(loadingPanel, true);
  FadeMusic();
  if (c.inLobby()) c.LeaveLobby();
  joiningLocked_ = false;
  Debug::Log("online: joining room '" + name + "'");
  c.JoinRoom(name);
}

void MultiUI::ShowPasswordPop(const std::string& lockedRoom) {
  SetActive(enterPasswordPanel, true);
  lockedRoomName = lockedRoom;
  if (InputField* in = enteredPasswordInput.get()) in->SetText("", false);
  if (Text* t = passwordPanelText.get()) t->text = Localize("enterpass", "Enter the room password");
}

void MultiUI::ClosePasswordPop() { SetActive(enterPasswordPanel, false); }

void MultiUI::PasswordOK() {
  net::NetworkClient& c = client();
  const std::string typed = enteredPasswordInput ? enteredPasswordInput->text() : std::string();
  SetActive(loadingPanel, true);
  FadeMusic();
  // The lobby is kept until the server lets us in, so a wrong password
  // leaves the player where they were.
  joiningLocked_ = true;
  Debug::Log("online: joining locked room '" + lockedRoomName + "'");
  if (!c.JoinRoom(lockedRoomName, typed)) {
    joiningLocked_ = false;
    SetActive(loadingPanel, false);
  }
}

void MultiUI::LeaveRoomBtn() {
  net::NetworkClient& c = client();
  if (c.inRoom()) {
    c.LeaveRoom();
    SetActive(loadingPanel, true);
  } else {
    SetActive(createRoomPanel, false);
    CloseMultiMenu();
  }
}

void MultiUI::CloseMultiMenu() {
  if (UIManager* ui = UIManager::instance.get())
    Utils::AlphaMenuOff(ui->blackBackground, ui->multiMenu);
  net::NetworkClient& c = client();
  if (c.inLobby()) c.LeaveLobby();
  SetActive(createRoomPanel, false);
  SetActive(enterPasswordPanel, false);
  c.Disconnect();
}

void MultiUI::StartLoadingOnlineScene() {
  if (loadingScene_) return;
  loadingScene_ = true;
  SetActive(loadingPanel, true);
  FadeMusic();
  if (client().isMasterClient()) objects().LoadLevel(kOnlineScene);
  // Followers load the master's scene by themselves (automatic sync).
  StartCoroutine(LoadOnlineScene());
}

Routine MultiUI::LoadOnlineScene() {
  // The scene load replaces the menu (and this routine with it); until then
  // the loading panel shows how far it is.
  for (;;) {
    if (Text* t = loadingText.get())
      t->text = Localize("loading", "Loading") + " " +
                std::to_string(static_cast<int>(objects().loadProgress() * 100)) + "%";
    co_await NextFrame();
  }
}

// ---- [SECTION] service callbacks -----------------------------------------------------

void MultiUI::OnConnectedToMaster() {
  Debug::Log("online: connected, region " + client().bestRegion());
  if (reconnecting_) reconnecting_ = false;
  JoinLobby();
}

void MultiUI::OnJoinedLobby() {
  Debug::Log("online: in lobby '" + std::string(kLobbyName) + "'");
  SetActive(loadingPanel, false);
  AppearanceProperties::Publish(client());
  if (ScrollRect* s = roomListScroll.get()) s->SetNormalizedPosition({0, 1});
  if (createPending_) OnCreateRoomButtonClicked();
}

void MultiUI::OnLeftLobby() {
  cachedRoomList.clear();
  ClearRoomListView();
}

void MultiUI::OnJoinedRoom() {
  Debug::Log("online: joined room '" + client().roomName() + "'");
  joiningLocked_ = false;
  SetActive(enterPasswordPanel, false);
  SetActive(createRoomPanel, false);
  SetActive(loadingPanel, false);
  cachedRoomList.clear();
  StartLoadingOnlineScene();
}

void MultiUI::OnJoinRoomFailed(int16_t code, const std::string& message) {
  Debug::Log("online: joining failed (" + std::to_string(code) + "): " + message);
  const bool wrongPassword =
      joiningLocked_ && code == static_cast<int16_t>(net::JoinError::WrongPassword);
  joiningLocked_ = false;
  SetActive(loadingPanel, false);
  if (wrongPassword) {
    if (Text* t = passwordPanelText.get()) t->text = Localize("wrongpass", "Wrong password");
    return;
  }
  SetActive(enterPasswordPanel, false);
  ShowError(message);
  SetActive(createRoomPanel, false);
}

void MultiUI::OnLeftRoom() {
  loadingScene_ = false;
  SetActive(loadingPanel, false);
  SetActive(createRoomPanel, false);
}

void MultiUI::OnDisconnected(net::DisconnectCause cause) {
  Debug::Log(std::string("online: disconnected: ") + net::DisconnectCauseName(cause));
  cachedRoomList.clear();
  ClearRoomListView();
  if (reconnecting_ && cause == net::DisconnectCause::ClientDisconnect) {
    SetActive(loadingPanel, true);
    if (!NetworkService::Get().Connect(playerName)) {
      reconnecting_ = false;
      ShowError(net::DisconnectCauseName(net::DisconnectCause::ConnectFailed));
    }
    return;
  }
  // Closing the panel disconnects on purpose; that is no error to show.
  if (cause == net::DisconnectCause::ClientDisconnect) {
    SetActive(loadingPanel, false);
    return;
  }
  ShowError(net::DisconnectCauseName(cause));
  SetActive(createRoomPanel, false);
}

void MultiUI::OnCustomAuthenticationFailed(const std::string& message) {
  ShowError(message);
  SetActive(createRoomPanel, false);
}

void MultiUI::OnRegionListReceived() {
  if (Text* t = serverLocationText.get())
    t->text = FormatOne(Localize("serverlocation", "Server: {0}"), client().bestRegion());
}

void MultiUI::OnPlayerEntered(const net::NetPlayer&) {
  if (client().inRoom() && !client().otherPlayers().empty()) StartLoadingOnlineScene();
}

// ---- operations ----------------------------------------------------------------------

void MultiUI::RegisterOps() {
  const std::pair<const char*, void (MultiUI::*)()> plain[] = {
      {"MultiUI.ConnectUI", &MultiUI::ConnectUI},
      {"MultiUI.CheckStatus", &MultiUI::CheckStatus},
      {"MultiUI.ModeFreeBtn", &MultiUI::ModeFreeBtn},
      {"MultiUI.CreateRoomBtn", &MultiUI::CreateRoomBtn},
      {"MultiUI.CloseCreateRoom", &MultiUI::CloseCreateRoom},
      {"MultiUI.OnCreateRoomButtonClicked", &MultiUI::OnCreateRoomButtonClicked},
      {"MultiUI.LeaveRoomBtn", &MultiUI::LeaveRoomBtn},
      {"MultiUI.CloseMultiMenu", &MultiUI::CloseMultiMenu},
      {"MultiUI.PasswordOK", &MultiUI::PasswordOK},
      {"MultiUI.ClosePasswordPop", &MultiUI::ClosePasswordPop},
      {"MultiUI.ChangePlayerNickBtn", &MultiUI::ChangePlayerNickBtn},
      {"MultiUI.CloseChangeNick", &MultiUI::CloseChangeNick},
      {"MultiUI.OnRandomRoomClicked", &MultiUI::OnRandomRoomClicked},
  };
  for (auto [name, fn] : plain) Ops::Method<MultiUI>(name, fn);
  // Scripts type into the fields through these: a string argument becomes
  // the field's text, then the field's own handler runs.
  auto typed = [](const char* name, Ref<InputField> MultiUI::*field, auto apply) {
    Ops::Register(name, [name, field, apply](const OpArg& arg) {
      MultiUI* m = instance.get();
      if (!m) {
        Debug::LogWarning(std::string(name) + ": no lobby");
        return;
      }
      std::string text = Ops::Convert<std::string>(arg);
      if (InputField* f = (m->*field).get()) f->SetText(text, false);
      apply(*m, text);
    });
  };
  typed("MultiUI.SetPlayerName", &MultiUI::nicknameInput,
        [](MultiUI& m, const std::string&) { m.SetPlayerName(); });
  typed("MultiUI.SetRoomNameFree", &MultiUI::roomNameInput,
        [](MultiUI& m, const std::string& t) { m.SetRoomNameFree(t); });
  typed("MultiUI.SetPassword", &MultiUI::newPasswordInput,
        [](MultiUI& m, const std::string& t) { m.SetPassword(t); });
  typed("MultiUI.SetEnteredPassword", &MultiUI::enteredPasswordInput,
        [](MultiUI&, const std::string&) {});
  Ops::Register("MultiUI.LockToggle", [](const OpArg& arg) {
    MultiUI* m = instance.get();
    if (!m) return;
    bool on = Ops::Convert<bool>(arg);
    if (Toggle* t = m->isLockedToggle.get()) t->SetIsOn(on, false);
    m->LockToggle(on);
  });
  Ops::Register("RoomListing.Join", [](const OpArg& arg) {
    // By list index (1 = the first row), as the rows are named.
    MultiUI* m = instance.get();
    if (!m) return;
    int want = Ops::Convert<int>(arg);
    for (auto& [name, entry] : m->roomListEntries)
      if (GameObject* go = entry.get(); go && go->name == "Room " + std::to_string(want))
        if (auto* l = go->GetComponent<RoomListing>()) l->Join();
  });
}

}  // namespace orv
