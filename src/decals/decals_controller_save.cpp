// DecalsController: the description and the picture under the data folder.
#include <algorithm>
#include <cstring>

#include "decals/decal_camera.h"
#include "decals/decal_description.h"
#include "decals/decals_controller.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/render/png_codec.h"
#include "platform/scene_render/render_system.h"

namespace orv {

namespace {

// The decal texture holds colour premultiplied by its alpha (layers blended
// into a transparent target); a PNG keeps it straight.
PngImage StraightTopDown(const Texture2D& tex) {
  PngImage img;
  img.width = tex.width();
  img.height = tex.height();
  const auto& src = tex.rawData();
  img.rgba.resize(src.size());
  const size_t row = static_cast<size_t>(img.width) * 4;
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* in = src.data() + static_cast<size_t>(img.height - 1 - y) * row;
    uint8_t* out = img.rgba.data() + static_cast<size_t>(y) * row;
    for (size_t x = 0; x < row; x += 4) {
      const int a = in[x + 3];
      for (int k = 0; k < 3; ++k)
        out[x + k] =
            a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (in[x + k] * 255 + a / 2) / a));
      out[x + 3] = static_cast<uint8_t>(a);
    }
  }
  return img;
}

}  // namespace

std::string DecalsController::GetSavePath() const {
  return Files::Join(Files::Join(Application::persistentDataPath(), savePathData), saveName);
}

std::string DecalsController::GetSavePathTexture() const {
  return Files::Join(Application::persistentDataPath(), savePathTexture);
}

bool DecalsController::SaveExists(const std::string& name) const {
  return Files::Exists(Files::Join(GetSavePath(), name));
}

std::string DecalsController::GetDecalForMultiplayer() const {
  auto text = Files::ReadAll(Files::Join(GetSavePath(), saveFileName));
  return text ? *text : std::string();
}

void DecalsController::SaveConfig() { SaveConfiguration(); }

std::vector<std::vector<DecalRecord>> DecalsController::Records() const {
  std::vector<std::vector<DecalRecord>> areas;
  for (const UVArea& a : uvAreas) {
    // From the bottom of the stack (highest sibling index) to the top.
    std::vector<std::shared_ptr<DecalLayer>> order = a.layers;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return y->GetIndex() < x->GetIndex(); });
    auto& out = areas.emplace_back();
    for (const auto& l : order) {
      DecalRecord d;
      d.category = l->category ? l->category->index : 0;
      d.position = l->GetPosition();
      d.rotation = l->GetRotation();
      d.width = l->GetWidth();
      d.height = l->GetHeight();
      d.color = l->color;
      d.flipped = l->flippedH;
      d.image = l->textureIndex;
      out.push_back(d);
    }
  }
  return areas;
}

std::string DecalsController::Describe() const { return DecalDescription::Write(Records()); }

std::shared_ptr<DecalLayer> DecalsController::AddLayerLike(int area, const DecalRecord& d) {
  auto layer = AddLayerNew(area, d.image, d.category);
  if (!layer) return nullptr;
  layer->SetPosition(d.position);
  layer->SetRotation(d.rotation);
  layer->SetWidth(d.width);
  layer->SetHeight(d.height);
  layer->SetColor(d.color);
  layer->FlipHorizontally(d.flipped);
  return layer;
}

void DecalsController::Rebuild(const std::vector<std::vector<DecalRecord>>& areas) {
  Reset();
  totalLayerCount = 0;
  UVArea* keep = currentUVArea;
  for (size_t a = 0; a < areas.size() && a < uvAreas.size(); ++a)
    for (const DecalRecord& d : areas[a]) {
      auto layer = AddLayerLike(static_cast<int>(a), d);
      if (!layer) continue;
      ++totalLayerCount;
      StopFingerInput();
      OnControllerLoadedLayer.Raise(layer.get(), d.image);
    }
  currentUVArea = keep;
  currentLayer.reset();
}

void DecalsController::SaveConfiguration() {
  const std::string folder = GetSavePath();
  if (!Files::CreateDirectories(folder))
    Debug::LogError("decals: cannot make the folder " + folder);
  // Through a temporary file and a rename: a crash while saving leaves the
  // old description whole.
  const std::string path = Files::Join(folder, saveFileName);
  if (!Files::WriteAtomic(path, Describe()))
    Debug::LogError("decals: the description could not be written to " + path);
  SaveTexture(GetSavePathTexture() + "/" + saveTextureName);
}

bool DecalsController::SaveTexture(const std::string& path) {
  if (path.empty()) {
    Debug::LogError("Empty path. Texture won't be saved.");
    return false;
  }
  if (!Files::CreateDirectories(Files::Parent(path)))
    Debug::LogError("decals: cannot make the folder " + Files::Parent(path));
  RenderSystem* rs = RenderSystem::instance();
  if (!decalCamera || !RT_Diffuse || !rs) {
    Debug::LogError("decals: no renderer to draw the decal texture; " + path + " not written");
    return false;
  }
  decalCamera->RenderNow();
  Renderer* r = rs->renderer();
  std::shared_ptr<Texture2D> pixels = r ? r->ReadPixels(RT_Diffuse) : nullptr;
  if (!pixels) {
    Debug::LogError("decals: the decal texture could not be read; " + path + " not written");
    return false;
  }
  // Encoded and written on the writer's thread, so leaving the editor does
  // not hold up a frame; the fastest compression suits a mostly clear picture.
  PngCodec::WriteFileInBackground(path, StraightTopDown(*pixels), 1);
  return true;
}

void DecalsController::LoadConfiguration() {
  Reset();
  auto text = Files::ReadAll(Files::Join(GetSavePath(), saveFileName));
  if (!text) return;
  int lastFilled = -1;
  DecalDescription::Reading reading;
  reading.onArea = [&](int a, int n) {
    SetCurrentArea(a);
    totalLayerCount += n;
  };
  reading.onLayer = [&](int a, const DecalRecord& d) {
    auto layer = AddLayerLike(a, d);
    if (!layer) return;
    lastFilled = a;
    StopFingerInput();
    OnControllerLoadedLayer.Raise(layer.get(), d.image);
  };
  if (!DecalDescription::ReadLocal(*text, static_cast<int>(uvAreas.size()), reading)) return;
  SetCurrentCategory(0);
  SetCurrentArea(lastFilled >= 0 ? lastFilled : std::min(2, static_cast<int>(uvAreas.size()) - 1));
  OnConfigurationLoaded.Raise();
}

}  // namespace orv
