#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/utils.h"
#include "game/core/game_fixture.h"

namespace orv::gametest {
namespace {

std::string CatalogueFolder() { return std::string(ORV_SOURCE_DIR) + "/assets/data/catalogue"; }

Catalogue LoadShipped() {
  std::string error;
  auto c = Catalogue::LoadFrom(CatalogueFolder(), &error);
  EXPECT_TRUE(c) << error;
  return c ? *c : Catalogue::StockOnly();
}

TEST(CatalogueTest, TheShippedCatalogueAgreesWithTheInitialPerCarRecord) {
  Catalogue c = LoadShipped();
  std::string error;
  EXPECT_TRUE(c.Validate(&error)) << error;
  ASSERT_EQ(c.initialCarData.carDatas.size(), c.playerCars.cars.size());
  const CarDataSlots& car = c.initialCarData.carDatas[0];
  EXPECT_EQ(car.spoilers.size(), c.spoilerData.spoilers.size());
  EXPECT_EQ(car.colors.size(), c.carColors.colors.size());
  EXPECT_EQ(car.rims.size(), c.rimData.rims.size());
  EXPECT_EQ(car.stickers.size(), c.stickerData.stickers.size() + 1);
  EXPECT_EQ(car.hoods.size(), c.hoodData.hoods.size());
  EXPECT_EQ(car.exhausts.size(), c.exhaustData.exhausts.size());
  EXPECT_EQ(car.baggages.size(), c.priceData.baggagePrices.size());
  EXPECT_EQ(car.windowColors.size(), c.windowColors.colors.size());
  EXPECT_EQ(car.grills.size(), c.grillData.grills.size());
  EXPECT_EQ(car.engineSounds.size(), c.priceData.engineSoundPrices.size());
  // A record from before grills existed owns the first four grill entries' flags.
  EXPECT_GE(car.grills.size(), 4u);

  ASSERT_EQ(c.firstCars.size(), 16u);
  for (const FirstCarData& a : c.firstCars) {
    EXPECT_FALSE(a.descriptionEN.empty());
    EXPECT_FALSE(a.descriptionTR.empty());
    EXPECT_GT(a.price, 0);
    EXPECT_GT(a.km, 0);
  }
  EXPECT_GT(c.priceData.airportPrice, 0);
  EXPECT_GT(c.priceData.cityPrice, 0);
  EXPECT_FALSE(c.parkedCarData.cars.empty());
}

TEST(CatalogueTest, ValidateNamesTheTableThatDisagrees) {
  struct Case {
    const char* name;
    std::function<void(Catalogue&)> edit;
    const char* mentions;
  };
  const Case cases[] = {
      {"a rim without a price", [](Catalogue& c) { c.priceData.rimPrices.pop_back(); }, "rim"},
      {"a grill flag missing", [](Catalogue& c) { c.initialCarData.carDatas[0].grills.pop_back(); },
       "grill"},
      {"a sticker texture more than flags",
       [](Catalogue& c) { c.stickerData.stickers.push_back("extra"); }, "sticker"},
      {"stock entry not owned", [](Catalogue& c) { c.initialCarData.carDatas[0].hoods[0] = false; },
       "stock"},
      {"fitted entry not owned", [](Catalogue& c) { c.initialCarData.carDatas[0].ex = 2; },
       "fitted"},
      {"an advert's part out of range", [](Catalogue& c) { c.firstCars[3].rimIndex = 99; },
       "advert 3"},
      {"an advert's enumeration out of range",
       [](Catalogue& c) { c.firstCars[0].hp = static_cast<Enums::HorsePower>(9); }, "advert 0"},
      {"more car records than car models",
       [](Catalogue& c) { c.initialCarData.carDatas.push_back(c.initialCarData.carDatas[0]); },
       "car models"},
  };
  const Catalogue shipped = LoadShipped();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Catalogue c = shipped;
    k.edit(c);
    std::string error;
    EXPECT_FALSE(c.Validate(&error));
    EXPECT_NE(error.find(k.mentions), std::string::npos) << error;
  }
}

TEST(CatalogueTest, LoadErrorsNameTheFileAndTheMember) {
  struct Case {
    const char* file;
    const char* content;  // null: the file is missing
    const char* mentions;
  };
  const Case cases[] = {
      {"rims.json", nullptr, "rims.json: cannot read"},
      {"prices.json", "{ not json", "prices.json: not valid JSON"},
      {"hoods.json", R"({"hood": []})", "hoods.json: missing member \"hoods\""},
      {"prices.json", R"({"carPrices": "many"})", "\"carPrices\" must be an array"},
      {"body_colors.json", R"({"colors": [[1, 0, 0]]})", "each colour is [r, g, b, a]"},
      {"window_colors.json", R"({"colors": [[1, 0, 2, 1]]})", "between 0 and 1"},
      {"first_cars.json", R"({"adverts": [{"carSpriteSmall": "a"}]})",
       "advert 0: missing member \"carSpriteBig\""},
      {"car_data.json", R"({"carDatas": [{"sp": "zero"}]})", "car_data.json"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file + std::string(" ") + (k.content ? k.content : "missing"));
    TempDir tmp;
    for (const auto& e : std::filesystem::directory_iterator(CatalogueFolder()))
      std::filesystem::copy_file(e.path(), tmp / e.path().filename().string());
    if (k.content)
      tmp.Write(k.file, k.content);
    else
      std::filesystem::remove(tmp / k.file);
    std::string error;
    EXPECT_FALSE(Catalogue::LoadFrom(tmp.path(), &error));
    EXPECT_NE(error.find(k.mentions), std::string::npos) << error;
  }
}

TEST(CatalogueTest, PricesOfColoursAndStickersAreOneForAllAndStickerEntriesShiftByOne) {
  Catalogue c = LoadShipped();
  for (int e = 0; e < c.EntryCount(CarParts::CAR_COLOR); ++e)
    EXPECT_EQ(c.priceData.PriceOf(CarParts::CAR_COLOR, e), c.priceData.carColorPrice);
  for (int e = 0; e < c.EntryCount(CarParts::STICKER); ++e)
    EXPECT_EQ(c.priceData.PriceOf(CarParts::STICKER, e), c.priceData.stickerPrice);
  EXPECT_EQ(c.priceData.PriceOf(CarParts::HOOD, 2), c.priceData.hoodPrices[2]);
  EXPECT_EQ(c.priceData.PriceOf(CarParts::RIM, 99), 0);
  EXPECT_EQ(c.StickerTexture(3), c.stickerData.stickers[2]);
  EXPECT_EQ(c.StickerTexture(0), "");
  EXPECT_EQ(c.StickerTexture(c.EntryCount(CarParts::STICKER)), "");
}

TEST(CatalogueTest, LabelFunctionsNameEveryValueAndFallBackForOthers) {
  struct Case {
    int value;
    const char *model, *hp, *cc;
  };
  const Case cases[] = {
      {0, "1.4", "51 - 71 hp", "1372 cc"},    {1, "1.4 ie", "71 hp", "1581 cc"},
      {2, "1.6", "80 hp", "1601-1800 cc"},    {3, "1.6 ie", "83 hp", "1601-1800 cc"},
      {4, "S", "83 hp", "1601-1800 cc"},      {5, "1.6 ie", "83 hp", "1601-1800 cc"},
      {7, "1.6 ie", "83 hp", "1601-1800 cc"}, {-1, "1.6 ie", "83 hp", "1601-1800 cc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Utils::GetCarModel(static_cast<Enums::CarModel>(c.value)), c.model);
    EXPECT_EQ(Utils::GetHorsePower(static_cast<Enums::HorsePower>(c.value)), c.hp);
    EXPECT_EQ(Utils::GetEngineCapacity(static_cast<Enums::EngineCapacity>(c.value)), c.cc);
  }
}

}  // namespace
}  // namespace orv::gametest
