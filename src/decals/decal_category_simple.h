#pragma once
// The decal categories as other players' cars need them: names only, in the
// editor's order, since a description's "g=" picks a category by position.
#include <string>
#include <vector>

#include "decals/decal_category.h"

namespace orv {

struct DecalCategorySimple {
  std::string name;  // the address folder of its images
  std::string ImageAddress(int i) const { return name + "/" + std::to_string(i) + ".png"; }
};

struct DecalCategorySimpleData {
  std::vector<DecalCategorySimple> categories;

  // The same list, in the same order, as the editor's categories.
  static DecalCategorySimpleData From(const DecalCategoryData& data);
  static const DecalCategorySimpleData& Game();
};

}  // namespace orv
