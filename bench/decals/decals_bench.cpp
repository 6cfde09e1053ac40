// The garage's decal texture at 1024 x 1024 with 30 layers (ten on each body
// area, the game's own images), off-screen on whatever GL ES the machine has
// (llvmpipe, a software renderer, on CI):
//   BM_DecalTextureRedraw     one layer moved, the texture drawn (GPU finished)
//   BM_DecalFrameUnchanged    a frame of the engine while nothing changes:
//                             the change check only, no drawing (renders stays)
//   BM_SaveConfiguration      the main thread's part of saving: the description
//                             written, the texture drawn and read back (the PNG
//                             is encoded and written on the writer's thread)
//   BM_SaveConfigurationWhole the same until the PNG is on disk
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "content/decal_content.h"
#include "decals/decal_camera.h"
#include "decals/decals_controller.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/asset_loader.h"
#include "platform/render/png_codec.h"
#include "platform/scene_render/render_system.h"

namespace {

using namespace orv;

struct DecalScene {
  std::unique_ptr<RenderSystem> render;
  DecalsController* controller = nullptr;
  std::string data;

  // `size`: every layer's width and height (0: the areas' default sizes).
  bool Build(float size = 0) {
    Engine::Reset();
    Application::SetAssetsPath(ORV_SOURCE_DIR);
    data = (std::filesystem::temp_directory_path() / "orv-decals-bench").string();
    std::filesystem::remove_all(data);
    Application::SetPersistentDataPath(data);
    SceneManager::CreateEmptyScene("Bench");
    AssetLoader::SetDeterministic(true);
    RegisterDecalContent();
    render = std::make_unique<RenderSystem>(nullptr, false);
    GameObject* go = GameObject::Create("DecalsController");
    go->SetActive(false);
    controller = go->AddComponent<DecalsController>();
    controller->categoryData = DecalCategoryData::Game();
    controller->bodyMaterial = Material::Create("Orvane/Car Decal");
    controller->uvAreas = GarageDecalAreas();
    controller->layerTemplate = Template::Find("DecalLayer");
    go->SetActive(true);
    Engine::RunFrame(1.0 / 60.0);
    const int categories = static_cast<int>(controller->categoryData.categories.size());
    for (int i = 0; i < 30; ++i) {
      auto l = controller->AddLayerNew(i % 3, i % 12, i % categories);
      const UVRect r = controller->uvAreas[static_cast<size_t>(i % 3)].rect;
      l->SetPosition({r.x + r.width * (0.2f + 0.06f * static_cast<float>(i / 3)),
                      -0.1f - 0.08f * static_cast<float>(i / 3), l->GetPosition().z});
      l->SetRotation(12.0f * static_cast<float>(i));
      if (size > 0) {
        l->SetWidth(size);
        l->SetHeight(size);
      }
    }
    Engine::RunFrame(1.0 / 60.0);  // images arrive
    Engine::RunFrame(1.0 / 60.0);
    if (!render->Screenshot(data + "/warm.png")) return false;
    controller->decalCamera->RenderNow();
    render->renderer()->WaitIdle();
    return true;
  }
  ~DecalScene() {
    Engine::Reset();
    render.reset();
    std::filesystem::remove_all(data);
  }
};

// Argument: layer size in thousandths of the texture (0: the default sizes).
void BM_DecalTextureRedraw(benchmark::State& state) {
  DecalScene s;
  if (!s.Build(static_cast<float>(state.range(0)) / 1000.0f)) {
    state.SkipWithError("no off-screen GL ES");
    return;
  }
  auto layer = s.controller->uvAreas[1].layers.front();
  float x = 0.4f;
  for (auto _ : state) {
    x = x > 0.6f ? 0.4f : x + 0.001f;
    layer->SetPosition({x, -0.5f, layer->GetPosition().z});
    s.controller->decalCamera->RenderNow();
    s.render->renderer()->WaitIdle();
  }
  state.counters["layers"] = 30;
  state.counters["resolution"] = s.controller->resolution;
}

void BM_DecalFrameUnchanged(benchmark::State& state) {
  DecalScene s;
  if (!s.Build()) {
    state.SkipWithError("no off-screen GL ES");
    return;
  }
  Engine::RunFrame(1.0 / 60.0);
  const int before = s.controller->decalCamera->renders();
  for (auto _ : state) Engine::RunFrame(1.0 / 60.0);
  state.counters["redraws"] = s.controller->decalCamera->renders() - before;
}

void BM_SaveConfiguration(benchmark::State& state) {
  DecalScene s;
  if (!s.Build()) {
    state.SkipWithError("no off-screen GL ES");
    return;
  }
  // What the frame that leaves the editor spends; the encoder and the disk
  // work on the writer's thread meanwhile.
  for (auto _ : state) s.controller->SaveConfiguration();
  PngCodec::WaitForBackgroundWrites();
  state.counters["pngBytes"] = static_cast<double>(
      std::filesystem::file_size(s.controller->GetSavePathTexture() + "/0tex.png"));
}

void BM_SaveConfigurationWhole(benchmark::State& state) {
  DecalScene s;
  if (!s.Build()) {
    state.SkipWithError("no off-screen GL ES");
    return;
  }
  for (auto _ : state) {
    s.controller->SaveConfiguration();
    PngCodec::WaitForBackgroundWrites();
  }
}

}  // namespace

BENCHMARK(BM_DecalTextureRedraw)->Arg(0)->Arg(10)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecalFrameUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveConfigurationWhole)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
