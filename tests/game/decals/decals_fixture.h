#pragma once
// The garage's decal controller over a body material, with the game's three
// areas and layer template, small test images mounted for the asset loader,
// and an off-screen renderer for reading the decal texture back.
#include <memory>
#include <string>

#include "content/decal_content.h"
#include "decals/decal_camera.h"
#include "decals/decal_touch.h"
#include "decals/decals_controller.h"
#include "game/core/game_fixture.h"
#include "platform/render/asset_loader.h"
#include "platform/render/png_codec.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/render_system.h"

namespace orv::gametest {

class DecalsTest : public GameTest {
 public:
  static constexpr int kRes = 256;

 protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterDecalContent();
    AssetLoader::SetDeterministic(true);
    std::filesystem::create_directories(dir / "images/Solid");
    // 0: white square; 1: white 200 x 100; 2: left half white, right half clear.
    WriteImage("Solid/0.png", 64, 64, [](int, int) { return Color32{255, 255, 255, 255}; });
    WriteImage("Solid/1.png", 200, 100, [](int, int) { return Color32{255, 255, 255, 255}; });
    WriteImage("Solid/2.png", 64, 64, [](int x, int) {
      return x < 32 ? Color32{255, 255, 255, 255} : Color32{255, 255, 255, 0};
    });
    AssetLoader::Mount(dir / "images");
  }
  void TearDown() override {
    render_.reset();
    GameTest::TearDown();
    AssetLoader::SetDeterministic(false);
  }

  void WriteImage(const std::string& address, int w, int h,
                  const std::function<Color32(int, int)>& px) {
    PngImage img{w, h, {}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color32 c = px(x, y);
        img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
      }
    ASSERT_TRUE(PngCodec::WriteFile(dir / ("images/" + address), img));
  }

  // The controller with categories "Solid" (0) and "Missing" (1), started;
  // with its touch handling when asked.
  DecalsController* MakeController(bool withTouch = false) {
    GameObject* go = GameObject::Create("DecalsController");
    go->SetActive(false);
    auto* c = go->AddComponent<DecalsController>();
    if (withTouch) go->AddComponent<DecalTouch>();
    for (const char* name : {"Solid", "Missing"}) {
      DecalCategory cat;
      cat.name = name;
      cat.index = static_cast<int>(c->categoryData.categories.size());
      cat.price = 100;
      cat.isColor = true;
      cat.thumbnails.resize(3);
      c->categoryData.categories.push_back(cat);
    }
    paint = Material::Create("Orvane/Car Decal");
    c->bodyMaterial = paint;
    c->uvAreas = GarageDecalAreas();
    c->resolution = kRes;
    c->layerTemplate = Template::Find("DecalLayer");
    c->SetCurrentCategory(0);
    go->SetActive(true);
    Frames(1);
    return c;
  }

  bool EnsureRenderer() {
    if (!render_) render_ = std::make_unique<RenderSystem>(nullptr, false);
    return render_->Screenshot(dir / "frame.png");
  }
  // The decal texture as drawn now; null without off-screen GL.
  std::shared_ptr<Texture2D> Picture(DecalsController* c) {
    if (!EnsureRenderer()) return nullptr;
    c->decalCamera->RenderNow();
    return render_->renderer()->ReadPixels(c->RT_Diffuse);
  }

  std::shared_ptr<Material> paint;
  std::unique_ptr<RenderSystem> render_;
};

}  // namespace orv::gametest
