#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "support/engine_fixture.h"

namespace orv::testing {
namespace {

std::vector<std::string> g_log;

class Probe : public Component {
 public:
  std::string id = "p";
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override { g_log.push_back(id + ".Start"); }
  void Update() override { g_log.push_back(id + ".Update"); }
  void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class Quiet : public Component {};

using Lifecycle = EngineTest;

TEST_F(Lifecycle, ActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  g_log.clear();
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Probe>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                             "p.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
  g_log.clear();
  GameObject* parent = GameObject::Create("Parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("Child", parent);
  child->AddComponent<Probe>();
  Frames(2);
  EXPECT_TRUE(g_log.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_log.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));  // Awake runs once
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesButKeepsItsObject) {
  g_log.clear();
  auto* p = GameObject::Create("A")->AddComponent<Probe>();
  Frames(1);
  g_log.clear();
  p->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndNullsHandles) {
  g_log.clear();
  GameObject* go = GameObject::Create("A");
  auto* p = go->AddComponent<Probe>();
  Ref<GameObject> goRef(go);
  Ref<Probe> pRef(p);
  Destroy(go);
  EXPECT_TRUE(goRef);  // still alive during this frame
  Frames(1);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(pRef);
  EXPECT_EQ(g_log.back(), "p.OnDestroy");
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent);
  Ref<GameObject> childRef(child);
  DestroyImmediate(parent);
  EXPECT_FALSE(childRef);
}

TEST_F(Lifecycle, DestroyAfterDelayUsesScaledTime) {
  Ref<GameObject> ref(GameObject::Create("A"));
  Destroy(ref.get(), 0.5f);
  Seconds(0.4);
  EXPECT_TRUE(ref);
  Seconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentsWithoutUpdateHooksAreNotInUpdateLists) {
  GameObject::Create("A")->AddComponent<Quiet>();
  GameObject::Create("B")->AddComponent<Probe>();
  g_log.clear();
  Frames(1);
  EXPECT_EQ(g_log.size(), 3u);  // Start, Update, LateUpdate of the probe only
}

TEST_F(Lifecycle, FindsObjectsByPathTagAndType) {
  GameObject* root = GameObject::Create("Canvas");
  GameObject* top = GameObject::Create("Top", root);
  GameObject* money = GameObject::Create("Money", top);
  money->tag = "Player";
  money->AddComponent<Probe>();
  EXPECT_EQ(GameObject::Find("Canvas/Top/Money"), money);
  EXPECT_EQ(GameObject::FindWithTag("Player"), money);
  EXPECT_NE(FindObjectOfType<Probe>(), nullptr);
  top->SetActive(false);
  EXPECT_EQ(GameObject::Find("Canvas/Top/Money"), nullptr);  // only active objects
  EXPECT_EQ(root->FindChild("Top/Money"), money);            // children are found either way
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(Lifecycle, TransformKeepsWorldPoseWhenReparentedAndReportsEulerIn0To360) {
  GameObject* a = GameObject::Create("A");
  a->transform().SetPosition({1, 2, 3});
  a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* b = GameObject::Create("B");
  b->transform().SetPosition({5, 0, 0});
  b->SetParent(a, true);
  Vector3 p = b->transform().position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  b->transform().SetLocalEulerAngles({0, -90, 0});
  EXPECT_NEAR(b->transform().localEulerAngles().y, 270, 1e-3);
  EXPECT_NEAR(b->transform().eulerAngles().y, 0, 1e-3);
  // +90 about up turns forward to the right (left-handed, Y up).
  Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
}

TEST_F(Lifecycle, InstantiateWakesTheTreeAtItsPose) {
  struct PoseProbe : Component {
    Vector3 seen;
    void Awake() override { seen = transform().position(); }
  };
  Template::Register("thing", [](GameObject* parent) {
    GameObject* go = GameObject::Create("Thing", parent);
    go->AddComponent<PoseProbe>();
    return go;
  });
  GameObject* go = Instantiate("thing", {4, 5, 6});
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<PoseProbe>()->seen, Vector3(4, 5, 6));
  EXPECT_EQ(go->parent(), nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
}

}  // namespace
}  // namespace orv::testing
