#include "platform/core/callback_list.h"

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace orv::testing {
namespace {

std::vector<std::string> g_calls;

class Listener : public Component {
 public:
  std::string id;
  void OnReward() { g_calls.push_back(id + ".reward"); }
  void OnOther() { g_calls.push_back(id + ".other"); }
};

void FreeHandler() { g_calls.push_back("free"); }

using Callbacks = EngineTest;

TEST_F(Callbacks, AddAppendsAndRaiseCallsInOrder) {
  g_calls.clear();
  CallbackList<> list;
  auto* a = GameObject::Create("A")->AddComponent<Listener>();
  auto* b = GameObject::Create("B")->AddComponent<Listener>();
  a->id = "a";
  b->id = "b";
  list.Add(b, &Listener::OnReward);
  list.Add(&FreeHandler);
  list.Add(a, &Listener::OnReward);
  list.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.reward", "free", "a.reward"}));
}

TEST_F(Callbacks, AHandlerAddedTwiceRunsTwiceAndEachRemoveTakesOneEntry) {
  g_calls.clear();
  CallbackList<> list;
  auto* a = GameObject::Create("A")->AddComponent<Listener>();
  a->id = "a";
  list.Add(a, &Listener::OnReward);
  list.Add(a, &Listener::OnOther);
  list.Add(a, &Listener::OnReward);
  list.Remove(a, &Listener::OnReward);  // the last equal entry goes
  list.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.reward", "a.other"}));
  list.Remove(a, &Listener::OnReward);
  list.Remove(a, &Listener::OnReward);  // nothing left to remove: no effect
  EXPECT_EQ(list.count(), 1);
}

TEST_F(Callbacks, RaiseUsesASnapshotSoHandlersMayRemoveThemselves) {
  g_calls.clear();
  static CallbackList<> list;
  list.Clear();
  struct SelfRemoving : Listener {
    void Handle() {
      g_calls.push_back("self");
      list.Remove(this, &SelfRemoving::Handle);
    }
  };
  auto* s = GameObject::Create("S")->AddComponent<SelfRemoving>();
  list.Add(s, &SelfRemoving::Handle);
  list.Add(s, &SelfRemoving::Handle);
  list.Raise();  // both entries of the snapshot run, each removing one
  EXPECT_EQ(g_calls.size(), 2u);
  EXPECT_TRUE(list.empty());
}

TEST_F(Callbacks, EntriesOfADestroyedTargetAreSkipped) {
  g_calls.clear();
  CallbackList<> list;
  GameObject* go = GameObject::Create("A");
  auto* a = go->AddComponent<Listener>();
  a->id = "a";
  list.Add(a, &Listener::OnReward);
  DestroyImmediate(go);
  list.Raise();
  EXPECT_TRUE(g_calls.empty());
  // A list that outlives its scenes: the dead entry goes when the next one comes.
  auto* b = GameObject::Create("B")->AddComponent<Listener>();
  b->id = "b";
  list.Add(b, &Listener::OnReward);
  EXPECT_EQ(list.count(), 1);
  list.Raise();
  EXPECT_EQ(g_calls, std::vector<std::string>{"b.reward"});
}

TEST_F(Callbacks, ArgumentsReachHandlers) {
  CallbackList<int, int> list;
  struct Kind : Component {
    int got = -1;
    void On(int kind, int entry) { got = kind * 100 + entry; }
  };
  auto* k = GameObject::Create("K")->AddComponent<Kind>();
  list.Add(k, &Kind::On);
  list.Raise(2, 7);
  EXPECT_EQ(k->got, 207);
}

}  // namespace
}  // namespace orv::testing
