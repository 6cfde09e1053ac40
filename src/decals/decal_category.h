#pragma once
// The catalogue of decal images: categories in the editor's order, each with
// its price per new decal, whether its decals may be tinted, and one
// thumbnail per image. Image i of a category is the asset at the address
// "<name>/<i>.png"; its thumbnail is at "<name>/thumbs/<i>.png".
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture2d.h"

namespace orv {

struct DecalCategory {
  std::string name;
  int index = 0;  // position in DecalCategoryData::categories
  int price = 0;
  bool isColor = false;
  // Its images read as text (numbers, letters, names): a mirrored copy is
  // turned half round instead of mirrored, so it still reads.
  bool isText = false;
  // One preview per image: its length is the number of images. Entries stay
  // null until LoadThumbnails.
  std::vector<std::shared_ptr<Texture2D>> thumbnails;

  int imageCount() const { return static_cast<int>(thumbnails.size()); }
  // The address of image `i` ("Abstract/3.png").
  std::string ImageAddress(int i) const;
  std::string ThumbnailAddress(int i) const;
};

struct DecalCategoryData {
  std::vector<DecalCategory> categories;

  // From the catalogue file (assets/decals/categories.json); empty with a
  // log line when it cannot be read.
  static DecalCategoryData Load(const std::string& path);
  // The game's catalogue, read once.
  static const DecalCategoryData& Game();
  // Reads the thumbnails of every category from `folder` now (small images).
  void LoadThumbnails(const std::string& folder);
};

}  // namespace orv
