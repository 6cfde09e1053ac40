#include "decals/decal_category_simple.h"

namespace orv {

DecalCategorySimpleData DecalCategorySimpleData::From(const DecalCategoryData& data) {
  DecalCategorySimpleData out;
  for (const DecalCategory& c : data.categories) out.categories.push_back({c.name});
  return out;
}

const DecalCategorySimpleData& DecalCategorySimpleData::Game() {
  static const DecalCategorySimpleData data = From(DecalCategoryData::Game());
  return data;
}

}  // namespace orv
