#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/render/png_codec.h"
#include "render_fixture.h"
#include "support/temp_folder.h"

namespace orv {
namespace {

using testing::RenderFixture;

class RendererTest : public RenderFixture {};

// _Rect is (left, top, width, height) in the camera's view-plane coordinates:
// x right, y up, in world units, measured from the camera's axis; moving the
// camera moves the window.
TEST_F(RendererTest, DecalClippingDrawsNothingOutsideItsRect) {
  struct Case {
    const char* name;
    Vector3 cameraOffset;
  } cases[] = {{"centred camera", {0, 0, 0}}, {"shifted camera", {0.25f, -0.375f, 0}}};
  const Vector4 rect{-0.5f, 0.25f, 1.0f, 0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mat = Material::Create("Orvane/Decal Clipping");
    mat->SetColor(Color::green());
    mat->SetVector("_Rect", rect);
    RenderCamera cam = FrontCamera();
    cam.SetPose(Vector3(0, 0, -5) + c.cameraOffset, Quaternion::identity());
    DrawList list;
    list.DrawMesh(quad_, mat, QuadAt(-3, -3, 3, 3));  // covers everything the camera sees
    renderer_->Render(cam, list);
    auto px = renderer_->ReadScreenPixels();
    int wrong = Count(*px, [&](int x, int y, Color32 col) {
      // View-plane position of this pixel's centre.
      float vx = WorldX(x), vy = WorldY(y);
      bool inside = vx > rect.x && vx < rect.x + rect.z && vy < rect.y && vy > rect.y - rect.w;
      return inside != (col.g > 200);
    });
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(Count(*px, [](int, int, Color32 col) { return col.g > 200; }), 200);
  }
}

TEST_F(RendererTest, CarDecalShowsTheDecalOnlyWhereItsAlphaIs) {
  // Three columns of decal (premultiplied): opaque red, half-transparent red,
  // fully transparent.
  auto decal = Texture2D::Create(3, 1);
  decal->SetPixel32(0, 0, {255, 0, 0, 255});
  decal->SetPixel32(1, 0, {128, 0, 0, 128});
  decal->SetPixel32(2, 0, {0, 0, 0, 0});
  decal->SetFilterMode(FilterMode::Point);
  decal->SetWrapMode(TextureWrapMode::Clamp);
  auto mat = Material::Create("Orvane/Car Decal");
  mat->SetColor(Color::blue());
  mat->SetTexture("_DecalTex", decal);
  mat->SetFloat("_Glossiness", 0);
  // Flat white ambient and no sun: the shaded colour is the albedo.
  SceneLighting flat;
  flat.lightIntensity = 0;
  flat.ambientSky = flat.ambientGround = Color::white();
  renderer_->SetLighting(flat);
  DrawList list;
  list.DrawMesh(quad_, mat, QuadAt(-1, -1, 1, 1));
  renderer_->Render(FrontCamera(), list);
  auto px = renderer_->ReadScreenPixels();
  const int third = kSize / 3;
  for (int y = 2; y < kSize - 2; y += 7) {
    EXPECT_TRUE(Near(px->GetPixel32(third / 2, y), {255, 0, 0, 255})) << y;
    EXPECT_TRUE(Near(px->GetPixel32(third + third / 2, y), {128, 0, 127, 255})) << y;
    EXPECT_TRUE(Near(px->GetPixel32(2 * third + third / 2, y), {0, 0, 255, 255})) << y;
  }
  // Without a decal texture the body colour shows alone.
  mat->SetTexture("_DecalTex", nullptr);
  renderer_->Render(FrontCamera(), list);
  px = renderer_->ReadScreenPixels();
  EXPECT_EQ(Count(*px, [](int, int, Color32 c) { return !Near(c, {0, 0, 255, 255}); }), 0);
}

// Through an orthographic camera the nearer of two blended draws is the one
// less deep along the view axis, even when it sits far off the axis (decal
// layers stacked by depth rely on this).
TEST_F(RendererTest, OrthographicBlendingDrawsTheLessDeepLayerLast) {
  auto red = Material::Create("Unlit/Transparent");
  red->SetColor(Color::red());
  auto green = Material::Create("Unlit/Transparent");
  green->SetColor(Color::green());
  DrawList list;
  // Green is deeper (z 0.1) but nearer the axis than red (z 0), whose centre
  // lies off in the corner.
  list.DrawMesh(quad_, green, QuadAt(-1, -1, 1, 1, 0.1f));
  list.DrawMesh(quad_, red, QuadAt(0.6f, 0.6f, 1.2f, 1.2f, 0.0f));
  renderer_->Render(FrontCamera(), list);
  auto px = renderer_->ReadScreenPixels();
  const int corner = static_cast<int>((0.8f + 1.0f) * kSize / 2);
  EXPECT_TRUE(Near(px->GetPixel32(corner, corner), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(px->GetPixel32(kSize / 2, kSize / 2), {0, 255, 0, 255}));
}

TEST_F(RendererTest, CullingMaskKeepsOtherLayersOutOfACamera) {
  auto red = Material::Create("Unlit/Color");
  red->SetColor(Color::red());
  auto green = Material::Create("Unlit/Color");
  green->SetColor(Color::green());
  DrawList list;
  list.DrawMesh(quad_, red, QuadAt(-1, -1, 0, 1), 3);
  list.DrawMesh(quad_, green, QuadAt(0, -1, 1, 1), 5);
  struct Case {
    uint32_t mask;
    bool red, green;
  } cases[] = {{1u << 3, true, false},
               {1u << 5, false, true},
               {0xFFFFFFFFu, true, true},
               {1u << 4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RenderCamera cam = FrontCamera();
    cam.cullingMask = c.mask;
    renderer_->Render(cam, list);
    auto px = renderer_->ReadScreenPixels();
    EXPECT_EQ(Count(*px, [](int, int, Color32 p) { return p.r > 200; }) > 0, c.red);
    EXPECT_EQ(Count(*px, [](int, int, Color32 p) { return p.g > 200; }) > 0, c.green);
  }
}

TEST_F(RendererTest, TransparentDrawsBlendBackToFrontWhateverTheSubmitOrder) {
  auto nearMat = Material::Create("Unlit/Transparent");
  nearMat->SetColor(Color(1, 0, 0, 0.7f));
  auto farMat = Material::Create("Unlit/Transparent");
  farMat->SetColor(Color(0, 1, 0, 0.7f));
  for (bool nearFirst : {true, false}) {
    DrawList list;
    if (nearFirst) list.DrawMesh(quad_, nearMat, QuadAt(-1, -1, 1, 1, -1));
    list.DrawMesh(quad_, farMat, QuadAt(-1, -1, 1, 1, 1));
    if (!nearFirst) list.DrawMesh(quad_, nearMat, QuadAt(-1, -1, 1, 1, -1));
    renderer_->Render(FrontCamera(), list);
    Color32 c = renderer_->ReadScreenPixels()->GetPixel32(kSize / 2, kSize / 2);
    // Far green, then near red over it: red 0.7, green 0.3 * 0.7.
    EXPECT_TRUE(Near(c, {178, 54, 0, 255}, 8)) << int(c.r) << "," << int(c.g);
  }
}

TEST_F(RendererTest, OpaqueDepthHidesFartherObjectsAndPerspectiveSeesOnlyAhead) {
  auto red = Material::Create("Unlit/Color");
  red->SetColor(Color::red());
  auto blue = Material::Create("Unlit/Color");
  blue->SetColor(Color::blue());
  DrawList list;
  list.DrawMesh(quad_, red, QuadAt(-0.5f, -0.5f, 0.5f, 0.5f, 0));  // nearer, submitted first
  list.DrawMesh(quad_, blue, QuadAt(-6, -6, 6, 6, 2));
  list.DrawMesh(quad_, blue, QuadAt(-9, -9, 9, 9, -8));  // behind the camera
  RenderCamera cam = FrontCamera();
  cam.orthographic = false;
  cam.fieldOfView = 60;
  renderer_->Render(cam, list);
  auto px = renderer_->ReadScreenPixels();
  EXPECT_TRUE(Near(px->GetPixel32(kSize / 2, kSize / 2), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(px->GetPixel32(3, 3), {0, 0, 255, 255}));
  EXPECT_EQ(renderer_->stats().culled, 1);
}

TEST_F(RendererTest, RenderTextureIsDrawnThenReadBackAndSampled) {
  auto target = RenderTexture::Create(32, 16);
  auto red = Material::Create("Unlit/Color");
  red->SetColor(Color::red());
  DrawList offscreen;
  offscreen.DrawMesh(quad_, red, QuadAt(-3, -1, 0, 1));  // left half of the target
  RenderCamera cam = FrontCamera(Color::blue());
  cam.targetTexture = target;
  renderer_->Render(cam, offscreen);
  auto back = renderer_->ReadPixels(target);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 32);
  EXPECT_EQ(back->height(), 16);
  EXPECT_TRUE(Near(back->GetPixel32(4, 8), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(back->GetPixel32(28, 8), {0, 0, 255, 255}));

  // Through a frame: the target feeds a screen quad drawn by a later camera.
  auto screenMat = Material::Create("Unlit/Transparent");
  screenMat->SetMainTexture(target);
  renderer_->BeginFrame();
  RenderCamera screenCam = FrontCamera();
  screenCam.cullingMask = ~(1u << 7);
  renderer_->SubmitCamera(screenCam);
  renderer_->sceneDraws().DrawMesh(quad_, screenMat, QuadAt(-1, -1, 1, 1));
  renderer_->sceneDraws().DrawMesh(quad_, red, QuadAt(-3, -1, 0, 1), 7);
  cam.cullingMask = 1u << 7;
  cam.backgroundColor = Color::blue();
  renderer_->SubmitCamera(cam);  // submitted last, still drawn first
  renderer_->EndFrame();
  auto px = renderer_->ReadScreenPixels();
  EXPECT_TRUE(Near(px->GetPixel32(8, 32), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(px->GetPixel32(56, 32), {0, 0, 255, 255}));
  EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_F(RendererTest, ScreenshotWritesAnOpaquePngOfTheSurfaceSizeTopRowFirst) {
  test::TempFolder dir;
  std::string path = dir / "shot.png";
  surface_->Resize(48, 24);
  renderer_->BeginFrame();
  renderer_->ui().DrawRect(Rect(0, 12, 48, 12), Color::red());  // upper half
  renderer_->EndFrame();
  ASSERT_TRUE(renderer_->Screenshot(path));
  PngImage img;
  ASSERT_TRUE(PngCodec::ReadFile(path, img));
  EXPECT_EQ(img.width, 48);
  EXPECT_EQ(img.height, 24);
  EXPECT_EQ(img.rgba[0], 255);                  // first row: red
  EXPECT_EQ(img.rgba[(23 * 48) * 4], 0);        // last row: black
  EXPECT_EQ(img.rgba[(23 * 48) * 4 + 3], 255);  // and opaque
  surface_->Resize(kSize, kSize);
}

TEST_F(RendererTest, BrokenMeshIsSkippedWithOneLogLine) {
  auto mesh = Mesh::Create();
  mesh->name = "broken";
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->SetTriangles({0, 1, 9});
  auto mat = Material::Create("Unlit/Color");
  DrawList list;
  list.DrawMesh(mesh, mat, Matrix4x4::identity());
  LogCapture log;
  renderer_->Render(FrontCamera(), list);
  renderer_->Render(FrontCamera(), list);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("broken"));
  EXPECT_EQ(renderer_->stats().meshDraws, 0);
}

TEST_F(RendererTest, MirroredTransformsStillShowTheirFrontFaces) {
  auto mat = Material::Create("Unlit/Color");
  mat->SetColor(Color::green());
  DrawList list;
  list.DrawMesh(quad_, mat, Matrix4x4::Scale({-2, 2, 1}));  // negative scale flips winding
  renderer_->Render(FrontCamera(), list);
  EXPECT_TRUE(
      Near(renderer_->ReadScreenPixels()->GetPixel32(kSize / 2, kSize / 2), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A low-memory notice frees the GPU copies of what the last frame did not
// draw, and of nothing it drew; a freed texture uploads again when it is
// next drawn and looks as before. The render target keeps its picture.
TEST_F(RendererTest, ALowMemoryNoticeFreesWhatIsOffScreenAndItComesBackWhenDrawn) {
  auto solid = [](Color32 c) {
    auto t = Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t->SetPixel32(x, y, c);
    t->Apply();
    return t;
  };
  auto shown = Material::Create("Unlit/Transparent");
  shown->SetMainTexture(solid({255, 0, 0, 255}));
  auto hidden = Material::Create("Unlit/Transparent");
  hidden->SetMainTexture(solid({0, 255, 0, 255}));
  auto target = RenderTexture::Create(8, 8);
  auto blue = Material::Create("Unlit/Color");
  blue->SetColor(Color::blue());
  RenderCamera toTarget = FrontCamera();
  toTarget.targetTexture = target;
  DrawList filled;
  filled.DrawMesh(quad_, blue, QuadAt(-3, -3, 3, 3));
  renderer_->Render(toTarget, filled);

  auto frame = [&](bool withHidden) {
    renderer_->BeginFrame();
    renderer_->SubmitCamera(FrontCamera());
    renderer_->sceneDraws().DrawMesh(quad_, shown, QuadAt(-1, -1, 0, 1));
    if (withHidden) renderer_->sceneDraws().DrawMesh(quad_, hidden, QuadAt(0, -1, 1, 1));
    renderer_->EndFrame();
    return renderer_->stats().uploads;
  };
  frame(true);
  EXPECT_EQ(frame(false), 0);  // everything is on the GPU already

  Resources::UnloadUnusedAssets();
  EXPECT_EQ(frame(false), 0) << "what the last frame drew stays";
  EXPECT_EQ(frame(true), 1) << "the texture off screen was freed and uploads again";
  auto px = renderer_->ReadScreenPixels();
  EXPECT_TRUE(Near(px->GetPixel32(16, 32), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(px->GetPixel32(48, 32), {0, 255, 0, 255}));
  auto back = renderer_->ReadPixels(target);
  ASSERT_TRUE(back);
  EXPECT_TRUE(Near(back->GetPixel32(4, 4), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace orv
