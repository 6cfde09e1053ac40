// Lights, horn and emojis of a car seen on the other players' screens, with
// the real server on loopback: a bare client plays the other players.
#include <gtest/gtest.h>

#include "driving/ui_dashboard_multi.h"
#include "game/online/room_car_fixture.h"
#include "online/multi_light_on_car.h"
#include "online/network_car_sync.h"
#include "online/p_emoji_db.h"
#include "online/p_emoji_item_ui.h"
#include "online/p_emoji_panel_ui.h"
#include "online/p_emoji_player.h"
#include "online/send_light_event.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "vehicle/car_controller.h"

namespace orv::gametest {
namespace {

using net::NetValue;

class CarEvents : public RoomCarTest {
 protected:
  void SetUp() override {
    RoomCarTest::SetUp();
    CarController::onHorn.Add(&CarEvents::Honked);
    honks().clear();
    RegisterCar("0", [](GameObject* car) {
      car->AddComponent<NetworkCarSync>();
      car->AddComponent<MultiLightOnCar>();
      GameObject* at = GameObject::Create("EmojiPoint", car);
      at->transform().SetLocalPosition({0, 2.5f, 0});
      car->AddComponent<P_EmojiPlayer>()->spawnPos = at;
    });
    P_EmojiDB::SetLoader([] {
      P_EmojiDB db;
      for (int i = 0; i < 3; ++i)
        db.emojiItemsAll.push_back({Template("Emoji" + std::to_string(i),
                                             [i](GameObject* parent) {
                                               return GameObject::Create(
                                                   "Emoji" + std::to_string(i), parent);
                                             }),
                                    nullptr});
      return db;
    });
  }
  void TearDown() override {
    CarController::onHorn.Remove(&CarEvents::Honked);
    P_EmojiDB::SetLoader(nullptr);
    RoomCarTest::TearDown();
  }
  static std::vector<CarController*>& honks() {
    static std::vector<CarController*> h;
    return h;
  }
  static void Honked(CarController* c) { honks().push_back(c); }

  struct Owned {
    RemotePlayer* player;
    int32_t viewId;
    GameObject* copy;
    CarController* car() const { return copy->GetComponent<CarController>(); }
    int32_t actor() const { return player->net.localActorNumber(); }
  };
  Owned RemoteCar(const std::string& nickname, Vector3 at) {
    RemotePlayer& p = JoinRemote(nickname);
    net::NetViewSpawn spawn = p.net.Instantiate("0", at, Quaternion::identity());
    GameObject* copy = CopyOf(spawn.viewId);
    EXPECT_NE(copy, nullptr);
    RunFor(0.2);
    return {&p, spawn.viewId, copy};
  }
  // Raises the event from the remote player and lets it arrive.
  void Raise(RemotePlayer& from, uint8_t code, const NetValue::Array& payload) {
    ASSERT_TRUE(from.net.RaiseEvent(code, payload, false));
    RunFor(0.15);
  }
};

TEST_F(CarEvents, LightCommandsFromTheOwnerShowOnItsCar) {
  struct Step {
    int32_t command;
    int indicators;
    bool lowBeams;
    size_t honks;
  };
  const Step steps[] = {
      {1, CarController::Left, false, 0}, {10, CarController::Off, false, 0},
      {0, CarController::All, false, 0},  {2, CarController::Right, false, 0},
      {11, CarController::Off, false, 0}, {12, CarController::Off, false, 0},
      {3, CarController::Off, true, 0},   {4, CarController::Off, true, 1},
      {13, CarController::Off, false, 1}, {77, CarController::Off, false, 1},
  };
  Join();
  Owned b = RemoteCar("B", {0, 0.6f, 0});
  Owned c = RemoteCar("C", {8, 0.6f, 0});
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    Raise(*b.player, 0, {NetValue(b.actor()), NetValue(s.command)});
    EXPECT_EQ(b.car()->indicatorsOn, s.indicators);
    EXPECT_EQ(b.car()->lowBeamHeadLightsOn, s.lowBeams);
    EXPECT_EQ(honks().size(), s.honks);
    // Only the sender's car changes.
    EXPECT_EQ(c.car()->indicatorsOn, CarController::Off);
    EXPECT_FALSE(c.car()->lowBeamHeadLightsOn);
  }
  EXPECT_TRUE(
      std::all_of(honks().begin(), honks().end(), [&](CarController* h) { return h == b.car(); }));
}

TEST_F(CarEvents, LightEventsThatAreNotTheOwnersChangeNothing) {
  Join();
  Owned b = RemoteCar("B", {0, 0.6f, 0});
  Owned c = RemoteCar("C", {8, 0.6f, 0});
  struct Case {
    const char* what;
    RemotePlayer* from;
    uint8_t code;
    NetValue::Array payload;
  };
  const Case cases[] = {
      {"another player names B's car", c.player, 0, {NetValue(b.actor()), NetValue(1)}},
      {"the owner names another car", b.player, 0, {NetValue(c.actor()), NetValue(1)}},
      {"one value", b.player, 0, {NetValue(b.actor())}},
      {"not integers", b.player, 0, {NetValue("B"), NetValue(1.0f)}},
      {"another event code", b.player, 9, {NetValue(b.actor()), NetValue(1)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Raise(*k.from, k.code, k.payload);
    EXPECT_EQ(b.car()->indicatorsOn, CarController::Off);
    EXPECT_EQ(c.car()->indicatorsOn, CarController::Off);
  }
}

TEST_F(CarEvents, LightButtonsSendTheCommandOfTheCarBeforeThePress) {
  Join();
  GameObject* mine = layer_->Instantiate("0", {0, 0.6f, 0}, Quaternion::identity());
  ASSERT_NE(mine, nullptr);
  RemotePlayer& b = JoinRemote("B");
  RunFor(0.2);
  auto* car = mine->GetComponent<CarController>();
  // A dashboard button as the scene builds it: the event first, then the action.
  auto button = [&](SendLightEvent::Index index, UIDashboardMulti::ButtonType type) {
    GameObject* go = GameObject::Create("Button" + std::to_string(index));
    go->SetActive(false);
    auto* send = go->AddComponent<SendLightEvent>();
    send->index = index;
    send->objects = layer_.get();
    go->AddComponent<UIDashboardMulti>()->_buttonType = type;
    go->AddComponent<Button>();
    go->SetActive(true);
    return go->GetComponent<Button>();
  };
  // Added after the components so its own listeners come in the same order.
  Button* left = button(SendLightEvent::kLeft, UIDashboardMulti::ButtonType::LeftIndicator);
  Button* hazard = button(SendLightEvent::kHazard, UIDashboardMulti::ButtonType::HazardLights);
  Button* lights = button(SendLightEvent::kHeadlights, UIDashboardMulti::ButtonType::Headlights);
  Button* horn = button(SendLightEvent::kHorn, UIDashboardMulti::ButtonType::Horn);
  struct Press {
    Button* button;
    int32_t sent;
    int indicators;
  };
  const Press presses[] = {
      {left, 1, CarController::Left},   {left, 10, CarController::Off},
      {left, 1, CarController::Left},   {hazard, 0, CarController::All},
      {hazard, 10, CarController::Off}, {lights, 3, CarController::Off},
      {lights, 13, CarController::Off}, {horn, 4, CarController::Off},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.sent);
    b.events.clear();
    p.button->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return !b.events.empty(); }, 2));
    ASSERT_EQ(b.events[0].first, MultiLightOnCar::kLightEventCode);
    ASSERT_EQ(b.events[0].second.size(), 2u);
    EXPECT_EQ(b.events[0].second[0].AsInt(), client_->localActorNumber());
    EXPECT_EQ(b.events[0].second[1].AsInt(), p.sent);
    EXPECT_EQ(car->indicatorsOn, p.indicators);
  }
}

TEST_F(CarEvents, EmojisPopAboveTheOwnersCarOnly) {
  Join();
  Owned b = RemoteCar("B", {0, 0.6f, 0});
  Owned c = RemoteCar("C", {8, 0.6f, 0});
  auto* emojis = b.copy->GetComponent<P_EmojiPlayer>();
  auto shown = [&] {
    GameObject* e = emojis->lastEmoji.get();
    return e && !e->destroyRequested() ? e->name : std::string();
  };
  struct Call {
    const char* what;
    RemotePlayer* from;
    uint8_t index;
    std::string shown;
  };
  const Call calls[] = {
      {"the owner's first", b.player, 1, "Emoji1"},
      {"a second replaces it", b.player, 2, "Emoji2"},
      {"outside the list", b.player, 3, "Emoji2"},
      {"far outside the list", b.player, 255, "Emoji2"},
      {"another player on B's car", c.player, 0, "Emoji2"},
  };
  for (const Call& k : calls) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(k.from->net.Rpc(b.viewId, P_EmojiPlayer::kSpawnRpc, net::RpcTarget::All,
                                {NetValue(k.index)}));
    RunFor(0.15);
    EXPECT_EQ(shown(), k.shown);
  }
  GameObject* e = emojis->lastEmoji.get();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->parent(), b.copy);
  EXPECT_NEAR(e->transform().localPosition().y, 2.5f, 1e-4f);
  EXPECT_EQ(b.copy->FindChild("Emoji1"), nullptr) << "the first emoji stayed";
  EXPECT_EQ(c.copy->GetComponent<P_EmojiPlayer>()->lastEmoji.get(), nullptr);
  RunFor(P_EmojiPlayer::kLifetime + 0.2);
  EXPECT_EQ(shown(), "");
}

TEST_F(CarEvents, EmojiPanelPopsTheLocalPlayersEmojiForEverybody) {
  Join();
  GameObject* mine = layer_->Instantiate("0", {0, 0.6f, 0}, Quaternion::identity());
  ASSERT_NE(mine, nullptr);
  RemotePlayer& b = JoinRemote("B");
  RunFor(0.2);
  GameObject* ui = GameObject::Create("EmojiPanel");
  ui->SetActive(false);
  GameObject* panel = GameObject::Create("Panel", ui);
  auto* emojiPanel = ui->AddComponent<P_EmojiPanelUI>();
  emojiPanel->panel = panel;
  emojiPanel->itemParent = panel;
  emojiPanel->itemTemplate = Template("Item", [](GameObject* parent) {
    GameObject* go = GameObject::Create("Item", parent);
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    go->AddComponent<P_EmojiItemUI>();
    return go;
  });
  ui->SetActive(true);
  Frame();
  ASSERT_EQ(emojiPanel->items.size(), 3u);
  emojiPanel->Build();  // again: the old items go
  Frame();
  EXPECT_EQ(panel->children().size(), 3u);
  auto* item = emojiPanel->items[2]->GetComponent<P_EmojiItemUI>();
  EXPECT_EQ(item->indexID, 2);
  item->button->onClick.Invoke();
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return !b.rpcs.empty(); }, 2));
  EXPECT_EQ(b.rpcs[0].first, P_EmojiPlayer::kSpawnRpc);
  EXPECT_EQ(b.rpcs[0].second, client_->localActorNumber());
  // Everybody includes the sender: its own car shows it too, through the server.
  auto* mineEmojis = mine->GetComponent<P_EmojiPlayer>();
  ASSERT_TRUE(RunUntil([&] { return mineEmojis->lastEmoji.get() != nullptr; }, 2));
  EXPECT_EQ(mineEmojis->lastEmoji->name, "Emoji2");
}

}  // namespace
}  // namespace orv::gametest
