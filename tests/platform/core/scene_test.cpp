#include "platform/core/scene.h"

#include <vector>

#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace orv::testing {
namespace {

int g_awakeCount = 0;
struct Marker : Component {
  void Awake() override { ++g_awakeCount; }
};

class Scenes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::ClearRegistry();
    SceneManager::Register(0, "Menu", [](SceneBuild& b) {
      b.Step([] { GameObject::Create("MenuRoot")->AddComponent<Marker>(); });
    });
    SceneManager::Register(1, "Parking", [](SceneBuild& b) {
      for (int i = 0; i < 4; ++i) b.Step([i] { GameObject::Create("Piece" + std::to_string(i)); });
    });
  }
};

TEST_F(Scenes, SynchronousLoadReplacesTheSceneAtTheEndOfTheFrame) {
  g_awakeCount = 0;
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(g_awakeCount, 1);
  EXPECT_FALSE(SceneManager::LoadScene(42));
  EXPECT_FALSE(SceneManager::LoadScene("Nope"));
}

TEST_F(Scenes, AsynchronousLoadReportsRisingProgressAndWakesTheSceneWhenDone) {
  SceneManager::LoadScene(0);
  Frames(1);
  auto op = SceneManager::LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  std::vector<float> progress{op->progress};
  while (!op->isDone) {
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);  // the old scene runs meanwhile
    EXPECT_EQ(GameObject::Find("Piece0"), nullptr);    // the new one sleeps
    Frames(1);
    progress.push_back(op->progress);
    ASSERT_LT(progress.size(), 20u);
  }
  EXPECT_FLOAT_EQ(progress.front(), 0);
  EXPECT_FLOAT_EQ(progress.back(), 1);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_GT(progress.size(), 3u);  // it moved over several frames
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_NE(GameObject::Find("Piece3"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Parking");
}

TEST_F(Scenes, PersistentObjectsSurviveLoads) {
  GameObject* keep = GameObject::Create("Keep");
  DontDestroyOnLoad(keep);
  Ref<GameObject> gone(GameObject::Create("Gone"));
  SceneManager::LoadScene(0);
  Frames(1);
  EXPECT_NE(GameObject::Find("Keep"), nullptr);
  EXPECT_FALSE(gone);
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Keep"), keep);
}

}  // namespace
}  // namespace orv::testing
