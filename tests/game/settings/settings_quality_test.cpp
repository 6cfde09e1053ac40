// What the stored quality choice does to the picture: the screen's cameras
// see no farther than the level's draw distance and are drawn at its render
// scale, stretched back over the whole window.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/game_fixture.h"
#include "platform/core/game_object.h"
#include "platform/render/texture2d.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/render_system.h"
#include "settings/quality_choice.h"

namespace orv::gametest {
namespace {

constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

class QualityTest : public GameTest {
 protected:
  void TearDown() override {
    system_.reset();
    GameTest::TearDown();
    QualitySettings::SetLevel(2);
  }
  Camera* AddCamera(const std::string& name, Color clear, Rect rect, float depth) {
    auto* c = GameObject::Create(name)->AddComponent<Camera>();
    c->backgroundColor = clear;
    c->rect = rect;
    c->depth = depth;
    return c;
  }
  // Draws one frame off-screen; null when this machine has no off-screen GL.
  std::shared_ptr<Texture2D> Draw() {
    if (!system_) system_ = std::make_unique<RenderSystem>(nullptr, false);
    if (!system_->Screenshot(dir / "frame.png")) return nullptr;
    return system_->renderer()->ReadScreenPixels();
  }
  std::unique_ptr<RenderSystem> system_;
};

TEST_F(QualityTest, EachStoredChoiceSetsTheRenderersLevelAndTheCamerasReach) {
  struct Case {
    int stored;
    int level;
    float farPlane;
  };
  // Stored 0 high, 1 medium, 2 low; anything else counts as high.
  const Case cases[] = {{0, 2, 1000}, {1, 1, 600}, {2, 0, 250}, {-3, 2, 1000}, {7, 2, 1000}};
  Camera* cam = AddCamera("Main", kBlue, {0, 0, 1, 1}, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    QualityChoice::Apply(c.stored);
    EXPECT_EQ(QualitySettings::level(), c.level);
    // The camera's own far plane (1000) still bounds the high level's 1500.
    EXPECT_FLOAT_EQ(cam->ToRenderCamera().farClipPlane, c.farPlane);
  }
}

TEST_F(QualityTest, LowerLevelsDrawTheSceneAtAReducedScaleOverTheWholeWindow) {
  // A blue view with a red camera over its upper half and a red column one
  // window pixel wide down the middle.
  AddCamera("Main", kBlue, {0, 0, 1, 1}, 0);
  AddCamera("Top", kRed, {0, 0.5f, 1, 0.5f}, 1);
  AddCamera("Column", kRed, {0.5f, 0, 1.0f / 1280, 0.5f}, 2);

  struct Case {
    int stored;
    bool sharp;
  };
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.stored);
    QualityChoice::Apply(c.stored);
    std::shared_ptr<Texture2D> px = Draw();
    if (!px) GTEST_SKIP() << "no off-screen GL on this machine";
    ASSERT_EQ(px->width(), 1280);
    ASSERT_EQ(px->height(), 720);
    // The picture fills the window the right way up at every scale.
    for (int x : {4, 300, 1275}) {
      EXPECT_GT(px->GetPixel(x, 700).r, 0.9f) << "top at x " << x;
      EXPECT_GT(px->GetPixel(x, 20).b, 0.9f) << "bottom at x " << x;
      EXPECT_LT(px->GetPixel(x, 20).r, 0.1f) << "bottom at x " << x;
    }
    // A one-pixel column stays one pixel only at full scale; below it the
    // smaller picture spreads it over several window pixels.
    int touched = 0;
    for (int x = 620; x < 660; ++x)
      if (px->GetPixel(x, 180).r > 0.05f) ++touched;
    if (c.sharp)
      EXPECT_EQ(touched, 1);
    else
      EXPECT_GT(touched, 1);
  }
}

}  // namespace
}  // namespace orv::gametest
