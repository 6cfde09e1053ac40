// The networked-object layer with the real server on loopback: players whose
// layers share this process's engine (each with a client of its own), and
// bare clients standing in for players elsewhere.
#include "platform/netobj/network_objects.h"

#include <gtest/gtest.h>

#include "platform/core/debug.h"
#include "platform/core/templates.h"
#include "platform/net/net_fixture.h"
#include "platform/net/network_service.h"

namespace orv {
namespace {

using net::NetValue;
using net::RpcTarget;

// [Test components] a small networked kart: a stream of its speed and
// position, and remote methods.
class KartState : public Component, public NetworkObserved {
 public:
  float speed = 0;
  Vector3 position;
  int32_t viewSeenInAwake = -1;
  void Awake() override {
    NetworkView* view = GetComponent<NetworkView>();
    viewSeenInAwake = view->viewId();
    view->Observe(this);
  }
  void OnNetworkStream(net::NetStream& s) override {
    if (s.isWriting()) {
      s.SendNext(speed);
      s.SendNext(position);
    } else {
      // Read whole, then apply: a peer's bad update must not leave half a state.
      float newSpeed = s.ReceiveFloat();
      Vector3 newPosition = s.ReceiveVector3();
      if (!s.ok()) return;
      speed = newSpeed;
      position = newPosition;
    }
  }
};

class Horn : public Component {
 public:
  int32_t honks = 0;
  std::vector<std::string> greetings;
  std::vector<int32_t> greeters;
  void Awake() override {
    NetworkView* view = GetComponent<NetworkView>();
    view->AddRpc("Honk", this, &Horn::Honk);
    view->AddRpc("Greet", this, &Horn::Greet);
  }
  void Honk(int32_t times) { honks += times; }
  void Greet(const RpcInfo& info, std::string text) {
    greetings.push_back(text);
    greeters.push_back(info.sender);
  }
};

// Listens to every event while enabled, like the online scene's components.
class EventLog : public Component {
 public:
  NetworkObjects* layer = nullptr;
  std::vector<std::pair<uint8_t, int32_t>> seen;  // code, sender
  void OnEnable() override { layer->onEvent.Add(this, &EventLog::OnEvent); }
  void OnDisable() override { layer->onEvent.Remove(this, &EventLog::OnEvent); }
  void OnEvent(const NetEvent& e) { seen.emplace_back(e.code, e.sender); }
};

// A player whose layer lives in this engine; the frame loop pumps it.
struct LayerPlayer {
  LayerPlayer() : objects(client, true) {
    client.callbacks().onConnectedToMaster = [this] { connected = true; };
  }
  net::NetworkClient client;
  NetworkObjects objects;
  bool connected = false;
};

// Hears the room's comings and goings while enabled.
class RoomLog : public Component {
 public:
  NetworkObjects* layer = nullptr;
  std::vector<std::string> heard;
  void OnEnable() override {
    layer->onPlayerEntered.Add(this, &RoomLog::Entered);
    layer->onPlayerLeft.Add(this, &RoomLog::Left);
    layer->onMasterClientSwitched.Add(this, &RoomLog::Master);
    layer->onLeftRoom.Add(this, &RoomLog::LeftRoom);
  }
  void OnDisable() override {
    layer->onPlayerEntered.Remove(this, &RoomLog::Entered);
    layer->onPlayerLeft.Remove(this, &RoomLog::Left);
    layer->onMasterClientSwitched.Remove(this, &RoomLog::Master);
    layer->onLeftRoom.Remove(this, &RoomLog::LeftRoom);
  }
  void Entered(const net::NetPlayer& p) { heard.push_back("entered " + p.nickname); }
  void Left(const net::NetPlayer& p) { heard.push_back("left " + p.nickname); }
  void Master(const net::NetPlayer& p) { heard.push_back("master " + p.nickname); }
  void LeftRoom() { heard.push_back("left the room"); }
};

// The layer the scenes' objects bind to while a scene builds.
NetworkObjects* gSceneLayer = nullptr;

class NetObjects : public net::test::NetFixture {
 protected:
  void SetUp() override {
    Engine::Reset();
    Template::Register("Kart", [](GameObject* parent) {
      GameObject* go = GameObject::Create("Kart", parent);
      go->AddComponent<NetworkView>();
      go->AddComponent<KartState>();
      go->AddComponent<Horn>();
      return go;
    });
    SceneManager::Register(0, "Lobby", [](SceneBuild&) {});
    SceneManager::Register(1, "Track", [](SceneBuild& b) {
      b.Step([] {
        GameObject* go = GameObject::Create("Flags");
        go->SetActive(false);
        go->AddComponent<EventLog>()->layer = gSceneLayer;
        go->SetActive(true);
      });
      b.Step([] {});
    });
    SceneManager::Register(2, "Arena", [](SceneBuild&) {});
    SceneManager::LoadScene("Lobby");
    Engine::RunFrame(kDt);
    NetFixture::SetUp();
  }

  void TearDown() override {
    Engine::Reset();  // the listeners unsubscribe from layers that still live
    players_.clear();
    gSceneLayer = nullptr;
    NetFixture::TearDown();
  }

  static constexpr double kDt = 1.0 / 60.0;

  // Runs frames (which pump the layers) and the bare clients until pred holds.
  bool FramesUntil(const std::function<bool()>& pred, double seconds = 4.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Engine::RunFrame(kDt);
      Pump();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  void FramesFor(double seconds) {
    FramesUntil([] { return false; }, seconds);
  }

  LayerPlayer& NewPlayer() {
    players_.push_back(std::make_unique<LayerPlayer>());
    return *players_.back();
  }

  LayerPlayer& Join(const std::string& nick, const std::string& room) {
    return JoinAs(NewPlayer(), nick, room, false);
  }

  LayerPlayer& JoinAs(LayerPlayer& p, const std::string& nick, const std::string& room,
                      bool syncScene) {
    p.client.SetAutomaticallySyncScene(syncScene);
    EXPECT_TRUE(p.client.Connect("127.0.0.1", port(), kApp, "1.0", nick));
    EXPECT_TRUE(FramesUntil([&] { return p.connected; })) << nick << " did not connect";
    EXPECT_TRUE(p.client.JoinOrCreateRoom(room, {}));
    EXPECT_TRUE(FramesUntil([&] { return p.client.inRoom(); })) << nick << " did not join";
    return p;
  }

  // A component of type T on a new object, subscribed to the layer.
  template <class T>
  static T* Listener(NetworkObjects& layer, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    T* listener = go->AddComponent<T>();
    listener->layer = &layer;
    go->SetActive(true);
    return listener;
  }

  template <class T>
  static T* Of(NetworkObjects& layer, int32_t viewId) {
    NetworkView* view = layer.Find(viewId);
    return view ? view->GetComponent<T>() : nullptr;
  }

  std::vector<std::unique_ptr<LayerPlayer>> players_;
};

TEST_F(NetObjects, TheGamesLayerWorksOverTheServiceThatTheFrameLoopPumps) {
  ASSERT_TRUE(NetworkService::SetServerAddress("127.0.0.1:" + std::to_string(port())));
  NetworkObjects& game = NetworkObjects::Main();
  EXPECT_EQ(&game.client(), &NetworkService::Get().client());
  ASSERT_TRUE(NetworkService::Get().Connect("player"));
  ASSERT_TRUE(FramesUntil([&] { return game.client().isConnectedAndReady(); }));
  ASSERT_TRUE(game.client().JoinOrCreateRoom("r", {}));
  ASSERT_TRUE(FramesUntil([&] { return game.client().inRoom(); }));
  // Another player of the same game (the service speaks with the build's id).
  net::test::TestClient other;
  auto andOther = [&](std::function<bool()> pred) {
    return FramesUntil([&] {
      other.net.Service();
      return pred();
    });
  };
  ASSERT_TRUE(other.net.Connect("127.0.0.1", port(), NetworkSettings::AppId(),
                                NetworkSettings::GameVersion(), "other"));
  ASSERT_TRUE(andOther([&] { return other.connected; }));
  ASSERT_TRUE(other.net.JoinRoom("r"));
  ASSERT_TRUE(andOther([&] { return other.net.inRoom(); }));
  net::NetViewSpawn kart = other.net.Instantiate("Kart", Vector3(2, 0, 0), Quaternion::identity());
  ASSERT_TRUE(andOther([&] { return game.Find(kart.viewId) != nullptr; }));
  EXPECT_EQ(game.Find(kart.viewId)->ownerActor(), other.net.localActorNumber());

  // The service going takes the layer with it first; its objects stay
  // harmless until their scene goes.
  NetworkService::Shutdown();
  NetworkService::SetServerAddress("");
  FramesFor(0.05);
}

TEST_F(NetObjects, ATemplateInstantiatedByOnePlayerAppearsOnALateJoinerAndLeavesWithItsOwner) {
  LayerPlayer& a = Join("a", "r");
  GameObject* first = a.objects.Instantiate("Kart", Vector3(1, 0, 2), Quaternion::identity(),
                                            {NetValue(int32_t{7})});
  GameObject* second = a.objects.Instantiate("Kart", Vector3(5, 0, 0), Quaternion::identity());
  ASSERT_TRUE(first && second);
  int32_t firstId = first->GetComponent<NetworkView>()->viewId();
  int32_t secondId = second->GetComponent<NetworkView>()->viewId();
  EXPECT_TRUE(first->GetComponent<NetworkView>()->isMine());
  EXPECT_EQ(first->GetComponent<KartState>()->viewSeenInAwake, firstId);
  EXPECT_EQ(a.objects.Instantiate("NoSuchTemplate", Vector3(), Quaternion::identity()), nullptr);

  LayerPlayer& b = Join("b", "r");
  ASSERT_TRUE(FramesUntil([&] { return b.objects.Find(firstId) && b.objects.Find(secondId); }));
  NetworkView* copy = b.objects.Find(firstId);
  EXPECT_NE(copy->gameObject(), first);
  EXPECT_FALSE(copy->isMine());
  EXPECT_EQ(copy->ownerActor(), a.client.localActorNumber());
  EXPECT_EQ(copy->transform().position(), Vector3(1, 0, 2));
  EXPECT_EQ(copy->instantiationData(), NetValue::Array{NetValue(int32_t{7})});
  EXPECT_EQ(copy->GetComponent<KartState>()->viewSeenInAwake, firstId);

  // The owner destroying its object removes the copies; leaving removes the rest.
  Destroy(first);
  ASSERT_TRUE(FramesUntil([&] { return !b.objects.Find(firstId); }));
  EXPECT_TRUE(b.objects.Find(secondId));
  Ref<GameObject> kept = second;
  a.client.LeaveRoom();
  ASSERT_TRUE(FramesUntil([&] { return !b.objects.Find(secondId) && !a.client.inRoom(); }));
  FramesFor(0.05);
  EXPECT_TRUE(kept) << "the owner keeps its own object";
  EXPECT_FALSE(a.objects.Find(secondId)) << "but no longer as a networked one";
}

TEST_F(NetObjects, ObservedComponentsReachTheCopiesOnTheStream) {
  LayerPlayer& a = Join("a", "r");
  LayerPlayer& b = Join("b", "r");
  a.client.SetSendRate(60);
  GameObject* kart = a.objects.Instantiate("Kart", Vector3(), Quaternion::identity());
  int32_t id = kart->GetComponent<NetworkView>()->viewId();
  ASSERT_TRUE(FramesUntil([&] { return Of<KartState>(b.objects, id) != nullptr; }));
  kart->GetComponent<KartState>()->speed = 12.5f;
  kart->GetComponent<KartState>()->position = Vector3(3, 0, 4);
  ASSERT_TRUE(FramesUntil([&] { return Of<KartState>(b.objects, id)->speed == 12.5f; }));
  EXPECT_EQ(Of<KartState>(b.objects, id)->position, Vector3(3, 0, 4));

  // With sending off, the copy keeps the last state it had.
  kart->GetComponent<NetworkView>()->sendMode = ViewSendMode::Off;
  kart->GetComponent<KartState>()->speed = 99;
  FramesFor(0.2);
  EXPECT_EQ(Of<KartState>(b.objects, id)->speed, 12.5f);

  // A peer whose updates do not fit the observed components: one log line,
  // and the copy keeps its state.
  LogCapture log;
  net::test::TestClient& odd = InRoom("odd", "r");
  odd.net.SetSendRate(60);
  net::NetViewSpawn oddKart = odd.net.Instantiate("Kart", Vector3(), Quaternion::identity());
  ASSERT_TRUE(FramesUntil([&] { return Of<KartState>(b.objects, oddKart.viewId) != nullptr; }));
  Of<KartState>(b.objects, oddKart.viewId)->speed = 5;
  odd.net.callbacks().onStreamWrite = [](int32_t, net::NetStream& s) { s.SendNext(int32_t{1}); };
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("does not match its observed components"); }));
  FramesFor(0.2);
  EXPECT_EQ(Of<KartState>(b.objects, oddKart.viewId)->speed, 5);
  size_t lines = 0;
  for (const std::string& line : log.lines())
    if (line.find("does not match") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 2u) << "one line for each player's copy (a's and b's), not one per update";
}

TEST_F(NetObjects, ARemoteCallRunsTheNamedMethodOfTheRightObject) {
  LayerPlayer& a = Join("a", "r");
  LayerPlayer& b = Join("b", "r");
  int32_t aActor = a.client.localActorNumber(), bActor = b.client.localActorNumber();
  GameObject* k1 = a.objects.Instantiate("Kart", Vector3(), Quaternion::identity());
  GameObject* k2 = a.objects.Instantiate("Kart", Vector3(), Quaternion::identity());
  int32_t id1 = k1->GetComponent<NetworkView>()->viewId();
  int32_t id2 = k2->GetComponent<NetworkView>()->viewId();
  ASSERT_TRUE(FramesUntil([&] { return b.objects.Find(id1) && b.objects.Find(id2); }));

  // To everybody: the owner's object and every copy of it, the caller's too.
  b.objects.Find(id2)->Rpc("Honk", RpcTarget::All, {NetValue(int32_t{3})});
  ASSERT_TRUE(FramesUntil([&] {
    return Of<Horn>(a.objects, id2)->honks == 3 && Of<Horn>(b.objects, id2)->honks == 3;
  }));
  // To the others only, to one player, to the master (a created the room).
  b.objects.Find(id2)->Rpc("Honk", RpcTarget::Others, {NetValue(int32_t{1})});
  b.objects.Find(id1)->RpcTo("Greet", aActor, {NetValue("selam")});
  b.objects.Find(id1)->RpcToMaster("Greet", {NetValue("merhaba")});
  ASSERT_TRUE(FramesUntil([&] { return Of<Horn>(a.objects, id1)->greetings.size() == 2; }));
  FramesFor(0.1);
  EXPECT_EQ(Of<Horn>(a.objects, id2)->honks, 4);
  EXPECT_EQ(Of<Horn>(b.objects, id2)->honks, 3);
  EXPECT_EQ(Of<Horn>(a.objects, id1)->honks, 0) << "only the named object runs the call";
  EXPECT_EQ(Of<Horn>(a.objects, id1)->greetings, (std::vector<std::string>{"selam", "merhaba"}));
  EXPECT_EQ(Of<Horn>(a.objects, id1)->greeters, (std::vector<int32_t>{bActor, bActor}));
  EXPECT_TRUE(Of<Horn>(b.objects, id1)->greetings.empty());

  // Arguments of the wrong types, an unknown method: nothing runs, and the
  // log says why.
  LogCapture log;
  b.objects.Find(id1)->Rpc("Honk", RpcTarget::Others, {NetValue("three")});
  b.objects.Find(id1)->Rpc("Honk", RpcTarget::Others, {NetValue(int32_t{1}), NetValue(true)});
  b.objects.Find(id1)->Rpc("Explode", RpcTarget::Others);
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("has no such method"); }));
  EXPECT_TRUE(log.Contains("the arguments do not fit the method"));
  EXPECT_EQ(Of<Horn>(a.objects, id1)->honks, 0);
}

TEST_F(NetObjects, EveryListenerReceivesEveryEventWithTheStampedSender) {
  net::test::TestClient& other = InRoom("other", "r");
  LayerPlayer& b = Join("b", "r");
  EventLog* lights = Listener<EventLog>(b.objects, "Lights");
  EventLog* raceFlags = Listener<EventLog>(b.objects, "RaceFlags");
  int32_t sender = other.net.localActorNumber();
  // A forged actor number in the payload changes nothing about the sender.
  other.net.RaiseEvent(9, {NetValue(int32_t{77}), NetValue(true)}, true);
  other.net.RaiseEvent(0, {NetValue(int32_t{77}), NetValue(int32_t{4})}, false);
  ASSERT_TRUE(FramesUntil([&] { return lights->seen.size() == 2 && raceFlags->seen.size() == 2; }));
  using Seen = std::vector<std::pair<uint8_t, int32_t>>;
  EXPECT_EQ(lights->seen, (Seen{{9, sender}, {0, sender}}));
  EXPECT_EQ(raceFlags->seen, lights->seen);

  // A disabled or destroyed listener hears nothing more; the other still does.
  lights->gameObject()->SetActive(false);
  Destroy(raceFlags->gameObject());
  EventLog* late = Listener<EventLog>(b.objects, "Late");
  other.net.RaiseEvent(0, {NetValue(sender), NetValue(int32_t{13})}, false);
  ASSERT_TRUE(FramesUntil([&] { return late->seen.size() == 1; }));
  EXPECT_EQ(lights->seen.size(), 2u);
}

TEST_F(NetObjects, EveryListenerHearsWhoEntersAndLeavesTheRoom) {
  net::test::TestClient& ayse = InRoom("ayse", "r");
  LayerPlayer& b = Join("b", "r");
  RoomLog* list = Listener<RoomLog>(b.objects, "PlayerList");
  RoomLog* minimap = Listener<RoomLog>(b.objects, "Minimap");
  net::test::TestClient& mert = InRoom("mert", "r");
  ASSERT_TRUE(FramesUntil([&] { return list->heard.size() == 1; }));
  mert.net.LeaveRoom();
  ASSERT_TRUE(FramesUntil([&] { return list->heard.size() == 2; }));
  ayse.net.LeaveRoom();  // the master: the role moves on to b
  ASSERT_TRUE(FramesUntil([&] { return list->heard.size() == 4; }));
  b.client.LeaveRoom();
  ASSERT_TRUE(FramesUntil([&] { return list->heard.size() == 5; }));
  using Heard = std::vector<std::string>;
  EXPECT_EQ(list->heard,
            (Heard{"entered mert", "left mert", "left ayse", "master b", "left the room"}));
  EXPECT_EQ(minimap->heard, list->heard);
}

TEST_F(NetObjects, ALateJoinerFollowsTheRoomsSceneAndFindsObjectsAndCachedEventsThere) {
  net::test::TestClient& master = InRoom("master", "r");
  master.net.SetAutomaticallySyncScene(true);
  master.net.LoadLevel("Track");
  net::NetViewSpawn kart = master.net.Instantiate("Kart", Vector3(0, 0, 9), Quaternion::identity());
  master.net.RaiseEvent(9, {NetValue(master.net.localActorNumber()), NetValue(true)}, true);
  PumpFor(0.05);

  LayerPlayer& b = NewPlayer();
  gSceneLayer = &b.objects;
  JoinAs(b, "b", "r", /*syncScene=*/true);
  ASSERT_TRUE(FramesUntil([&] {
    return SceneManager::GetActiveScene()->name() == "Track" && b.objects.Find(kart.viewId);
  }));
  EXPECT_EQ(b.objects.Find(kart.viewId)->gameObject()->scene()->name(), "Track")
      << "built in the room's scene, not in the one being left";
  EXPECT_EQ(b.objects.loadProgress(), 1.0f);
  EXPECT_EQ(b.client.levelLoadingProgress(), 1.0f);
  // The cached event reached a listener that exists only in the room's scene.
  auto* flags = GameObject::Find("Flags")->GetComponent<EventLog>();
  ASSERT_TRUE(FramesUntil([&] { return !flags->seen.empty(); }));
  EXPECT_EQ(flags->seen[0], (std::pair<uint8_t, int32_t>{9, master.net.localActorNumber()}));

  // The master moves the room on; the follower goes along.
  master.net.LoadLevel("Arena");
  ASSERT_TRUE(FramesUntil([&] { return SceneManager::GetActiveScene()->name() == "Arena"; }));

  // As master (once the other leaves) the layer's player leads: its load
  // reaches the others.
  master.net.LeaveRoom();
  net::test::TestClient& follower = InRoom("follower", "r");
  follower.net.SetAutomaticallySyncScene(true);
  ASSERT_TRUE(FramesUntil([&] { return b.client.isMasterClient(); }));
  EXPECT_TRUE(b.objects.LoadLevel("Track"));
  ASSERT_TRUE(FramesUntil(
      [&] { return !follower.loadedScenes.empty() && follower.loadedScenes.back() == "Track"; }));
  EXPECT_FALSE(b.objects.LoadLevel("Nowhere"));
}

}  // namespace
}  // namespace orv
