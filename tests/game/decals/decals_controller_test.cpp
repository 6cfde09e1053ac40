// The decal controller's layers on the real renderer off-screen: areas clip,
// the stack order, tint and mirroring, missing images, the render-on-change
// camera, and a saved description and picture that give the same picture back.
#include <gtest/gtest.h>

#include "decals/decal_description.h"
#include "game/decals/decals_fixture.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv::gametest {
namespace {

// Pixel column and row (row 0 at the top of the texture) of a texture point.
int Px(float u) { return static_cast<int>(u * DecalsTest::kRes); }
Color32 At(const Texture2D& t, float x, float yDown) {
  return t.GetPixel32(Px(x), DecalsTest::kRes - 1 - Px(yDown));
}

class DecalsControllerTest : public DecalsTest {};

TEST_F(DecalsControllerTest, NewLayersStackOnTopAndDepthsFollowTheStack) {
  DecalsController* c = MakeController();
  c->SetCurrentArea(1);
  auto a = c->AddLayer(0), b = c->AddLayer(0), n = c->AddLayer(0);
  EXPECT_EQ(n->GetIndex(), 0);
  EXPECT_EQ(c->currentLayer, n);
  EXPECT_FLOAT_EQ(n->GetPosition().z, 1.00f);
  EXPECT_FLOAT_EQ(b->GetPosition().z, 1.01f);
  EXPECT_FLOAT_EQ(a->GetPosition().z, 1.02f);
  c->SetCurrentLayer(1);
  ASSERT_EQ(c->currentLayer, b);
  c->RemoveCurrentLayer();
  EXPECT_EQ(c->currentLayer, nullptr);
  EXPECT_EQ(c->GetCurrentAreaLayerCount(), 2);
  EXPECT_FLOAT_EQ(n->GetPosition().z, 1.00f);
  EXPECT_FLOAT_EQ(a->GetPosition().z, 1.01f);
  c->RemoveCurrentLayer();  // nothing current: nothing happens
  EXPECT_EQ(c->GetCurrentAreaLayerCount(), 2);

  // A new layer sits on the centre of its area's default rectangle, sized by it.
  UVArea& top = c->uvAreas[1];
  top.defaultDecalRect = {0.4f, 0.4f, 0.2f, 0.2f};
  auto fresh = c->AddLayer(0);
  EXPECT_NEAR(fresh->GetPosition().x, 0.5f, 1e-6f);
  EXPECT_NEAR(fresh->GetPosition().y, -0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(fresh->GetPosition().z, 1.0f);
  EXPECT_FLOAT_EQ(fresh->GetWidth(), 0.2f);
  EXPECT_FLOAT_EQ(fresh->GetHeight(), 0.2f);
  const Vector4 clip = fresh->clipRect;
  EXPECT_NEAR(clip.x, -0.2f, 1e-6f);
  EXPECT_NEAR(clip.y, 0.5f, 1e-6f);
  EXPECT_NEAR(clip.z, 0.4f, 1e-6f);
  EXPECT_NEAR(clip.w, 1.0f, 1e-6f);

  // Changing the area clears the selection; image changes then reach nothing.
  c->SetCurrentArea(0);
  EXPECT_EQ(c->currentLayer, nullptr);
  c->SetCurrentLayerImage(&c->categoryData.categories[0], 1);
  Frames(2);
  EXPECT_FLOAT_EQ(fresh->GetWidth(), 0.2f);
}

TEST_F(DecalsControllerTest, ImagesResizeALayerOnlyWhenAskedAndOnlyWhenNotSquare) {
  DecalsController* c = MakeController();
  auto layer = c->AddLayer(0);
  layer->SetWidth(0.3f);
  layer->SetHeight(0.25f);
  struct Case {
    int image;
    bool isLoaded;
    float width, height;
  } cases[] = {{0, false, 0.3f, 0.25f},  // 64 x 64 keeps the size
               {1, true, 0.3f, 0.25f},   // kept size asked for
               {1, false, 0.2f, 0.1f}};  // 200 x 100: the short side 0.1
  for (const Case& k : cases) {
    SCOPED_TRACE(k.image);
    layer->AssignTexture(&c->categoryData.categories[0], k.image, k.isLoaded);
    EXPECT_EQ(layer->textureIndex, k.image);
    Frames(2);
    ASSERT_TRUE(layer->texture);
    EXPECT_NEAR(layer->GetWidth(), k.width, 1e-6f);
    EXPECT_NEAR(layer->GetHeight(), k.height, 1e-6f);
  }
}

TEST_F(DecalsControllerTest, ADecalShowsOnlyInsideItsOwnAreasStrip) {
  DecalsController* c = MakeController();
  for (int area = 0; area < 3; ++area) {
    SCOPED_TRACE(area);
    c->Reset();
    c->SetCurrentArea(area);
    auto layer = c->AddLayer(0);
    // Twice the texture: without clipping it would cover everything.
    layer->SetPosition({0.5f, -0.5f, 1});
    layer->SetWidth(2);
    layer->SetHeight(2);
    layer->SetColor(Color::red());
    Frames(2);
    auto px = Picture(c);
    if (!px) GTEST_SKIP() << "no off-screen GL on this machine";
    const UVRect r = c->uvAreas[static_cast<size_t>(area)].rect;
    int wrong = 0;
    for (int y = 1; y < kRes; y += 5)
      for (int x = 1; x < kRes; x += 3) {
        float u = (x + 0.5f) / kRes;
        if (std::fabs(u - r.x) < 0.01f || std::fabs(u - (r.x + r.width)) < 0.01f) continue;
        bool inside = u > r.x && u < r.x + r.width;
        Color32 p = px->GetPixel32(x, y);
        bool red = p.r > 200 && p.a > 200 && p.g < 40;
        bool clear = p.a < 10;
        if (inside ? !red : !clear) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(DecalsControllerTest, TheTopOfTheStackCoversTheLayerBelow) {
  DecalsController* c = MakeController();
  c->SetCurrentArea(1);
  auto under = c->AddLayer(0);
  under->SetColor(Color::red());
  auto over = c->AddLayer(0);
  over->SetColor(Color::green());
  // The layer on top sits off the axis, where distance alone would misorder them.
  over->SetPosition({0.62f, -0.1f, over->GetPosition().z});
  under->SetPosition({0.62f, -0.1f, under->GetPosition().z});
  Frames(2);
  auto px = Picture(c);
  if (!px) GTEST_SKIP() << "no off-screen GL on this machine";
  Color32 p = At(*px, 0.62f, 0.1f);
  EXPECT_GT(p.g, 200);
  EXPECT_LT(p.r, 40);
  // Put the red one on top.
  under->obj1_Diffuse->SetAsFirstSibling();
  for (auto& l : c->uvAreas[1].layers) l->UpdateZ();
  Frames(1);
  px = Picture(c);
  p = At(*px, 0.62f, 0.1f);
  EXPECT_GT(p.r, 200);
  EXPECT_LT(p.g, 40);
}

TEST_F(DecalsControllerTest, TintAndMirroringShow) {
  DecalsController* c = MakeController();
  c->SetCurrentArea(1);
  auto layer = c->AddLayer(2);  // left half opaque, right half clear
  layer->SetPosition({0.5f, -0.5f, 1});
  layer->SetWidth(0.3f);
  layer->SetHeight(0.3f);
  layer->SetColor({0, 0, 1, 1});
  Frames(2);
  auto px = Picture(c);
  if (!px) GTEST_SKIP() << "no off-screen GL on this machine";
  Color32 left = At(*px, 0.42f, 0.5f), right = At(*px, 0.58f, 0.5f);
  EXPECT_GT(left.b, 200);
  EXPECT_LT(left.r, 40);
  EXPECT_GT(left.a, 200);
  EXPECT_LT(right.a, 10);
  c->FlipCurrentLayerHorizontally(true);
  EXPECT_TRUE(layer->flippedH);
  Frames(1);
  px = Picture(c);
  left = At(*px, 0.42f, 0.5f);
  right = At(*px, 0.58f, 0.5f);
  EXPECT_LT(left.a, 10);
  EXPECT_GT(right.b, 200);
  EXPECT_GT(right.a, 200);
}

TEST_F(DecalsControllerTest, AMissingImageLeavesTheLayerEmptyWithALogLine) {
  DecalsController* c = MakeController();
  c->SetCurrentCategory(1);  // "Missing": no images stored
  c->SetCurrentArea(1);
  LogCapture log;
  auto layer = c->AddLayer(0);
  layer->SetWidth(1);
  layer->SetHeight(1);
  Frames(2);
  EXPECT_FALSE(layer->texture);
  EXPECT_TRUE(log.Contains("no sprite in sheet here."));
  auto px = Picture(c);
  if (!px) GTEST_SKIP() << "no off-screen GL on this machine";
  int drawn = 0;
  for (int y = 0; y < kRes; y += 4)
    for (int x = 0; x < kRes; x += 4) drawn += px->GetPixel32(x, y).a > 0 ? 1 : 0;
  EXPECT_EQ(drawn, 0);
}

TEST_F(DecalsControllerTest, TheDecalTextureIsDrawnOnlyWhenALayerChanges) {
  DecalsController* c = MakeController();
  auto layer = c->AddLayer(0);
  Frames(3);
  const int settled = c->decalCamera->renders();
  Frames(30);
  EXPECT_EQ(c->decalCamera->renders(), settled) << "nothing changed";
  // A move of the quad's own transform (as touch handling does) is a change.
  layer->transform1_Diffuse()->SetLocalPosition({0.2f, -0.3f, 1});
  Frames(1);
  EXPECT_EQ(c->decalCamera->renders(), settled + 1);
  layer->SetColor({1, 0, 0, 1});
  Frames(5);
  EXPECT_EQ(c->decalCamera->renders(), settled + 2);
  if (!EnsureRenderer()) GTEST_SKIP() << "no off-screen GL on this machine";
  // Only asked-for drawings reach the renderer's frame.
  layer->SetColor({0, 1, 0, 1});
  Frames(1);
  EXPECT_TRUE(c->camDiffuse->renderRequested());
  EXPECT_TRUE(render_->Screenshot(dir / "a.png"));
  EXPECT_FALSE(c->camDiffuse->renderRequested());
}

TEST_F(DecalsControllerTest, SavingClearingAndLoadingGivesTheSamePicture) {
  DecalsController* c = MakeController();
  const Color tints[] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}};
  for (int area = 0; area < 3; ++area) {
    c->SetCurrentArea(area);
    auto l = c->AddLayer(area == 1 ? 2 : 0);
    const UVRect r = c->uvAreas[static_cast<size_t>(area)].rect;
    l->SetPosition({r.x + r.width * 0.5f, -0.3f - 0.1f * area, l->GetPosition().z});
    l->SetRotation(30.0f * area);
    l->SetColor(tints[area]);
    l->FlipHorizontally(area == 1);
  }
  c->SetCurrentArea(1);
  c->AddLayer(0)->SetColor({1, 1, 0, 1});
  Frames(2);
  auto before = Picture(c);
  if (!before) GTEST_SKIP() << "no off-screen GL on this machine";
  c->SaveConfiguration();
  PngCodec::WaitForBackgroundWrites();
  const std::string desc = dir / "Tavik/646563616c/636f6e666967.sv";
  const std::string pic = dir / "Tex/0tex.png";
  ASSERT_TRUE(Files::Exists(desc));
  ASSERT_TRUE(Files::Exists(pic));
  EXPECT_TRUE(c->SaveExists("636f6e666967.sv"));
  EXPECT_EQ(c->GetDecalForMultiplayer(), *Files::ReadAll(desc));
  PngImage png;
  ASSERT_TRUE(PngCodec::ReadFile(pic, png));
  EXPECT_EQ(png.width, kRes);
  EXPECT_EQ(png.height, kRes);
  EXPECT_EQ(png.rgba[3], 0) << "transparent where no decal is";

  c->Reset();
  Frames(1);
  auto cleared = Picture(c);
  EXPECT_EQ(cleared->GetPixel32(Px(0.5f), Px(0.5f)).a, 0);
  c->LoadConfiguration();
  EXPECT_EQ(c->totalLayerCount, 4);
  EXPECT_EQ(c->areaIndex(c->currentUVArea), 2);
  Frames(2);
  auto after = Picture(c);
  int differ = 0;
  for (int y = 0; y < kRes; ++y)
    for (int x = 0; x < kRes; ++x) {
      Color32 a = before->GetPixel32(x, y), b = after->GetPixel32(x, y);
      if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3 ||
          std::abs(a.a - b.a) > 3)
        ++differ;
    }
  EXPECT_EQ(differ, 0);
  // The picture on disk is the straight-alpha form of what was drawn.
  const int x = Px(0.5f), row = Px(0.3f);
  const uint8_t* p = &png.rgba[static_cast<size_t>((row * kRes + x) * 4)];
  Color32 drawn = before->GetPixel32(x, kRes - 1 - row);
  EXPECT_EQ(p[3], drawn.a);
}

}  // namespace
}  // namespace orv::gametest
