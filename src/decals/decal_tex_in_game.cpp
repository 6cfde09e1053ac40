#include "decals/decal_tex_in_game.h"

#include "garage/apply_customization.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/render/png_codec.h"

namespace orv {

namespace {

// The body shader lays "_DecalTex" over the paint as premultiplied colour,
// which the decal camera's texture is; the picture on disk is straight.
void Premultiply(Texture2D& tex) {
  std::vector<uint8_t> px = tex.rawData();
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const int a = px[i + 3];
    for (int k = 0; k < 3; ++k) px[i + k] = static_cast<uint8_t>((px[i + k] * a + 127) / 255);
  }
  tex.SetRawData(std::move(px));
}

}  // namespace

std::shared_ptr<Texture2D> DecalTexInGame::LoadPicture(const std::string& path) {
  auto bytes = Files::ReadAll(path);
  std::shared_ptr<Texture2D> tex =
      bytes ? Texture2D::FromPNG(std::vector<uint8_t>(bytes->begin(), bytes->end())) : nullptr;
  if (!tex) {
    Debug::LogError("decals: " + path + " is not a readable picture; the car shows no decals");
    return nullptr;
  }
  Premultiply(*tex);
  tex->SetFilterMode(FilterMode::Trilinear);
  tex->SetWrapMode(TextureWrapMode::Clamp);
  return tex;
}

std::string DecalTexInGame::GetSavePath() const {
  return Application::persistentDataPath() + "/" + filePath + "/" + fileName;
}

void DecalTexInGame::Start() {
  auto* look = GetComponent<ApplyCustomization>();
  if (!emptyTex) {
    emptyTex = Texture2D::Create(4, 4);
    emptyTex->Fill(Color::clear());
  }
  shown_ = emptyTex;
  const std::string path = GetSavePath();
  // The garage may have just asked for the picture to be written.
  PngCodec::WaitForBackgroundWrites();
  if (Files::Exists(path)) {
    Debug::Log("file exists, loading");
    if (auto tex = LoadPicture(path)) shown_ = tex;
  }
  if (look && look->carMaterial)
    look->carMaterial->SetTexture("_DecalTex", shown_);
  else
    Debug::LogWarning("DecalTexInGame: no car material beside it; no decals shown");
}

}  // namespace orv
