#include "decals/decal_category.h"

#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv {

std::string DecalCategory::ImageAddress(int i) const {
  return name + "/" + std::to_string(i) + ".png";
}

std::string DecalCategory::ThumbnailAddress(int i) const {
  return name + "/thumbs/" + std::to_string(i) + ".png";
}

DecalCategoryData DecalCategoryData::Load(const std::string& path) {
  DecalCategoryData data;
  auto text = Files::ReadAll(path);
  if (!text) {
    Debug::LogError("decal catalogue: cannot read " + path);
    return data;
  }
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("categories") || !j["categories"].is_array()) {
    Debug::LogError("decal catalogue: " + path + " holds no list of categories");
    return data;
  }
  for (const auto& c : j["categories"]) {
    DecalCategory cat;
    cat.name = c.value("name", "");
    cat.price = c.value("price", 0);
    cat.isColor = c.value("isColor", false);
    cat.isText = c.value("isText", false);
    const int images = c.value("images", 0);
    if (cat.name.empty() || images <= 0) {
      Debug::LogError("decal catalogue: a category without a name or images is left out");
      continue;
    }
    cat.index = static_cast<int>(data.categories.size());
    cat.thumbnails.resize(static_cast<size_t>(images));
    data.categories.push_back(std::move(cat));
  }
  return data;
}

const DecalCategoryData& DecalCategoryData::Game() {
  static const DecalCategoryData data =
      Load(Application::AssetPath("assets/decals/categories.json"));
  return data;
}

void DecalCategoryData::LoadThumbnails(const std::string& folder) {
  for (DecalCategory& c : categories) {
    for (int i = 0; i < c.imageCount(); ++i) {
      auto& thumb = c.thumbnails[static_cast<size_t>(i)];
      if (thumb) continue;
      auto bytes = Files::ReadAll(Files::Join(folder, c.ThumbnailAddress(i)));
      if (bytes) thumb = Texture2D::FromPNG(std::vector<uint8_t>(bytes->begin(), bytes->end()));
      if (!thumb) Debug::LogWarning("decal catalogue: no thumbnail " + c.ThumbnailAddress(i));
    }
  }
}

}  // namespace orv
