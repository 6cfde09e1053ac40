#include "content/online_canvas.h"

#include <string>

#include "content/menu_scene.h"
#include "garage/ui_manager.h"
#include "online/multi_lock.h"
#include "online/multi_ui.h"
#include "online/room_listing.h"
#include "platform/core/templates.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_factory.h"
#include "settings/localize.h"
#include "settings/localized_text.h"

namespace orv::online_canvas {

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kInk{0.07f, 0.09f, 0.13f, 1};
constexpr float kListWidth = 900;
constexpr float kListHeight = 300;  // ten rows

Button* OpButton(GameObject* parent, const std::string& name, const std::string& key,
                 const std::string& label, Vector2 pos, Vector2 size, const std::string& op,
                 Color color = UIPalette::kPanelLight, int fontSize = 28) {
  Button* b = UIFactory::CreateButton(parent, name, Localize(key, label), kCentre, pos, size, color,
                                      fontSize);
  b->onClick.AddOperation(op);
  return LocalizedText::BindLabelOf(b, key, label);
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos,
            Vector2 size, int fontSize = 26, TextAnchor align = TextAnchor::MiddleCenter,
            Color color = UIPalette::kText) {
  return UIFactory::CreateText(parent, name, text, kCentre, pos, size, fontSize, align, color);
}

// A fixed label that follows the language.
Text* BoundLabel(GameObject* parent, const std::string& name, const std::string& key,
                 const std::string& fallback, Vector2 pos, Vector2 size, int fontSize = 26,
                 TextAnchor align = TextAnchor::MiddleCenter, Color color = UIPalette::kText) {
  return LocalizedText::Bind(Label(parent, name, "", pos, size, fontSize, align, color), key,
                             fallback);
}

InputField* Input(GameObject* parent, const std::string& name, const std::string& hintKey,
                  const std::string& hint, Vector2 pos, Vector2 size, int limit) {
  Image* box = UIFactory::CreateImage(parent, name, kCentre, pos, size, UIPalette::kText, 14);
  Text* text =
      UIFactory::CreateText(box->gameObject(), "Text", "", kCentre, {}, {size.x - 30, size.y - 8},
                            28, TextAnchor::MiddleCenter, UIPalette::kPanel);
  Text* ph = UIFactory::CreateText(box->gameObject(), "Placeholder", Localize(hintKey, hint),
                                   kCentre, {}, {size.x - 30, size.y - 8}, 26,
                                   TextAnchor::MiddleCenter, UIPalette::kTextDim);
  auto* f = box->gameObject()->AddComponent<InputField>();
  f->targetGraphic = box;
  f->textComponent = text;
  f->placeholder = LocalizedText::Bind(ph, hintKey, hint);
  f->characterLimit = limit;
  return f;
}

Toggle* Switch(GameObject* parent, const std::string& name, Vector2 pos) {
  Image* track = UIFactory::CreateImage(parent, name, kCentre, pos, {124, 64}, kInk, 32);
  UIFactory::CreateImage(track->gameObject(), "Knob", kCentre, {-30, 0}, {48, 48},
                         UIPalette::kTextDim, 24);
  Image* on = UIFactory::CreateImage(track->gameObject(), "On", kCentre, {}, {124, 64},
                                     UIPalette::kGreen, 32);
  UIFactory::CreateImage(on->gameObject(), "Knob", kCentre, {30, 0}, {48, 48}, UIPalette::kText,
                         24);
  auto* t = track->gameObject()->AddComponent<Toggle>();
  t->targetGraphic = track;
  t->checkmark = on->gameObject();
  t->SetIsOn(false, false);
  return t;
}

// A padlock of two shapes, for the list rows and the online button's lock.
Image* Padlock(GameObject* parent, const std::string& name, Vector2 pos, float scale, Color color) {
  Image* body = UIFactory::CreateImage(parent, name, kCentre, pos, {22 * scale, 16 * scale}, color,
                                       3 * scale);
  Image* shackle = UIFactory::CreateImage(body->gameObject(), "Shackle", {0.5f, 1}, {0, 5 * scale},
                                          {14 * scale, 14 * scale}, Color{0, 0, 0, 0}, 7 * scale);
  // The shackle is an outline: a ring of the lock's colour round a hole.
  shackle->color = color;
  UIFactory::CreateImage(shackle->gameObject(), "Hole", kCentre, {0, -1 * scale},
                         {8 * scale, 9 * scale}, kInk, 4 * scale);
  return body;
}

// One row of the room list: colour strip, index, name, lock, count, join.
GameObject* BuildRoomRow(GameObject* parent) {
  Image* row = UIFactory::CreateImage(parent, "RoomListing", {0.5f, 1}, {}, {kListWidth, 28},
                                      UIPalette::kPanelLight, 6);
  row->rectTransform()->pivot = {0.5f, 1};
  GameObject* r = row->gameObject();
  auto* listing = r->AddComponent<RoomListing>();
  Image* strip =
      UIFactory::CreateImage(r, "Color", {0, 0.5f}, {8, 0}, {8, 22}, RoomListing::kFreeColor, 3);
  listing->colorImage = strip;
  listing->indexText = UIFactory::CreateText(r, "Index", "#1", {0, 0.5f}, {52, 0}, {60, 28}, 20,
                                             TextAnchor::MiddleLeft, UIPalette::kTextDim);
  listing->roomNameText = UIFactory::CreateText(r, "Name", "", {0, 0.5f}, {330, 0}, {480, 28}, 22,
                                                TextAnchor::MiddleLeft);
  listing->lockImage = Padlock(r, "Lock", {140, 0}, 1.0f, UIPalette::kAccent);
  listing->playerCountText =
      UIFactory::CreateText(r, "Count", "0 / 6", {0.5f, 0.5f}, {230, 0}, {120, 28}, 22);
  Button* join = UIFactory::CreateButton(r, "Join", Localize("online.join", "Join"), {1, 0.5f},
                                         {-70, 0}, {128, 26}, UIPalette::kBlue, 20);
  Ref<RoomListing> self(listing);
  join->onClick.AddListener([self] {
    if (RoomListing* l = self.get()) l->Join();
  });
  listing->joinButton = join;
  return r;
}

// A dark panel over the lobby, switched off until MultiUI shows it.
GameObject* Overlay(GameObject* parent, const std::string& name, Vector2 size) {
  Image* img = UIFactory::CreateImage(parent, name, kCentre, {}, size,
                                      Color{0.08f, 0.10f, 0.15f, 0.98f}, 24);
  img->gameObject()->SetActive(false);
  return img->gameObject();
}

void BuildCreateRoom(GameObject* panel, MultiUI& lobby) {
  GameObject* p = Overlay(panel, "CreateRoom", {1000, 560});
  lobby.createRoomPanel = p;
  BoundLabel(p, "Title", "online.createroom", "Create room", {0, 170}, {600, 60}, 36)
      ->fontStyle = FontStyle::Bold;
  BoundLabel(p, "NameLabel", "online.roomname", "Room name", {-200, 90}, {200, 50}, 26,
        TextAnchor::MiddleLeft, UIPalette::kTextDim);
  InputField* name = Input(p, "RoomName", "online.roomname", "Room name", {90, 90}, {380, 64}, 24);
  lobby.roomNameInput = name;
  Ref<MultiUI> self(&lobby);
  name->onValueChanged.AddListener([self](const std::string& t) {
    if (MultiUI* m = self.get()) m->SetRoomNameFree(t);
  });
  BoundLabel(p, "LockLabel", "online.lockroom", "Lock with a password", {-110, 10}, {380, 50},
        26, TextAnchor::MiddleLeft, UIPalette::kTextDim);
  Toggle* lock = Switch(p, "Locked", {218, 10});
  lobby.isLockedToggle = lock;
  lock->onValueChanged.AddListener([self](bool on) {
    if (MultiUI* m = self.get()) m->LockToggle(on);
  });
  BoundLabel(p, "PasswordLabel", "online.password", "Password", {-200, -70}, {200, 50}, 26,
        TextAnchor::MiddleLeft, UIPalette::kTextDim);
  InputField* pass = Input(p, "Password", "online.password", "Password", {90, -70}, {380, 64}, 24);
  pass->masked = true;
  lobby.newPasswordInput = pass;
  pass->onValueChanged.AddListener([self](const std::string& t) {
    if (MultiUI* m = self.get()) m->SetPassword(t);
  });
  lobby.roomCreateBtn = OpButton(p, "Create", "online.create", "Create", {130, -165}, {220, 72},
                                 "MultiUI.OnCreateRoomButtonClicked", UIPalette::kGreen);
  OpButton(p, "Close", "cancel", "Cancel", {-130, -165}, {220, 72}, "MultiUI.CloseCreateRoom");
}

void BuildEnterPassword(GameObject* panel, MultiUI& lobby) {
  GameObject* p = Overlay(panel, "EnterPassword", {1000, 560});
  lobby.enterPasswordPanel = p;
  lobby.passwordPanelText =
      Label(p, "Prompt", Localize("enterpass", "Enter the room password"), {0, 110}, {580, 60}, 30);
  lobby.enteredPasswordInput =
      Input(p, "Password", "online.password", "Password", {0, 20}, {420, 64}, 24);
  lobby.enteredPasswordInput->masked = true;
  OpButton(p, "OK", "ok", "OK", {120, -110}, {200, 72}, "MultiUI.PasswordOK", UIPalette::kGreen);
  OpButton(p, "Close", "cancel", "Cancel", {-120, -110}, {200, 72}, "MultiUI.ClosePasswordPop");
}

void BuildLoadingAndError(GameObject* panel, MultiUI& lobby) {
  GameObject* loading = Overlay(panel, "Loading", {1000, 560});
  lobby.loadingPanel = loading;
  lobby.loadingText =
      Label(loading, "Text", Localize("online.connecting", "Connecting…"), {0, 20}, {700, 70}, 40);
  UIFactory::CreateImage(loading, "Spinner", kCentre, {0, -60}, {240, 10}, UIPalette::kAccent, 5);

  GameObject* error = Overlay(panel, "Error", {1000, 560});
  lobby.errorPanel = error;
  lobby.errorText = Label(error, "Text", "", {0, 60}, {860, 120}, 34);
  OpButton(error, "Retry", "online.retry", "Retry", {130, -110}, {220, 76}, "MultiUI.CheckStatus",
           UIPalette::kGreen);
  OpButton(error, "Back", "menu.back", "Back", {-130, -110}, {220, 76}, "MultiUI.CloseMultiMenu");
}

}  // namespace

void Register() {
  Template::Register(MultiUI::kListEntryTemplate, BuildRoomRow);
  MultiUI::RegisterOps();
  MultiLock::RegisterOps();
}

void BuildLobby(GameObject* canvas, UIManager& ui) {
  (void)canvas;
  GameObject* panel = ui.multiMenu->gameObject();
  auto* lobby = panel->AddComponent<MultiUI>();
  menu_layout::BackButton(panel, "MultiUI.LeaveRoomBtn");

  // Nickname, player count and server location under the title.
  BoundLabel(panel, "NicknameLabel", "online.nickname", "Nickname", {-400, 165}, {160, 50}, 24,
        TextAnchor::MiddleLeft, UIPalette::kTextDim);
  InputField* nick =
      Input(panel, "Nickname", "online.nickname", "Nickname", {-170, 165}, {300, 60}, 16);
  lobby->nicknameInput = nick;
  lobby->nicknameText = Label(panel, "NicknameShown", "", {360, 232}, {240, 40}, 22,
                              TextAnchor::MiddleRight, UIPalette::kAccent);
  lobby->onlinePlayersText = Label(panel, "OnlinePlayers", "", {200, 165}, {240, 50}, 24);
  lobby->serverLocationText = Label(panel, "ServerLocation", "", {380, 165}, {200, 50}, 22,
                                    TextAnchor::MiddleCenter, UIPalette::kTextDim);

  // The room list: ten rows show, more scroll.
  lobby->listTitleText = Label(panel, "ListTitle", Localize("online.rooms", "Rooms"), {-380, 128},
                               {200, 40}, 26, TextAnchor::MiddleLeft);
  Image* view = UIFactory::CreateImage(panel, "RoomList", kCentre, {0, -45},
                                       {kListWidth + 20, kListHeight + 10}, kInk, 12);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content = UIFactory::CreateRect(view->gameObject(), "Content", {0.5f, 1}, {0, -5},
                                                 {kListWidth, kListHeight});
  content->pivot = {0.5f, 1};
  scroll->content = content;
  scroll->vertical = true;
  lobby->roomListContent = content;
  lobby->roomListScroll = scroll;

  OpButton(panel, "Refresh", "online.refresh", "Refresh", {-150, -236}, {240, 68},
           "MultiUI.ModeFreeBtn");
  OpButton(panel, "CreateRoom", "online.createroom", "Create room", {150, -236}, {260, 68},
           "MultiUI.CreateRoomBtn", UIPalette::kGreen);

  BuildCreateRoom(panel, *lobby);
  BuildEnterPassword(panel, *lobby);
  BuildLoadingAndError(panel, *lobby);
}

void BuildLock(GameObject* onlineButton, UIManager& ui) {
  // Over the button, so a tap reaches the lock and not the panel behind it.
  auto* rt = onlineButton->GetComponent<RectTransform>();
  Button* lock = UIFactory::CreateButton(onlineButton->transform().parent()->gameObject(),
                                         "MultiLock", "", {0.5f, 0.5f}, rt->anchoredPosition,
                                         rt->sizeDelta, Color{0.03f, 0.04f, 0.07f, 0.72f}, 24);
  lock->onClick.AddOperation("MultiLock.OpenPopUp");
  lock->gameObject()->AddComponent<MultiLock>();
  Padlock(lock->gameObject(), "Padlock", {0, 4}, 2.2f, UIPalette::kAccent);

  GameObject* pop = ui.multiLock->gameObject();
  UIFactory::CreateButton(pop, "Watch", Localize("online.watch", "Watch ad"), {0.5f, 0}, {120, 70},
                          {220, 72}, UIPalette::kGreen)
      ->onClick.AddOperation("MultiLock.Watch");
  UIFactory::CreateButton(pop, "Close", Localize("cancel", "Cancel"), {0.5f, 0}, {-120, 70},
                          {220, 72}, UIPalette::kPanelLight)
      ->onClick.AddOperation("MultiLock.Close");
}

}  // namespace orv::online_canvas
