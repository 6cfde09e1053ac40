#pragma once
// The authored, read-only game data: prices, colour tables, part template and
// texture lists, car models, the first-car adverts and the initial per-car
// record, read from JSON files under assets/data/catalogue.
#include <optional>
#include <string>
#include <vector>

#include "core/car_data.h"
#include "core/color_data.h"
#include "core/exhaust_data.h"
#include "core/first_car_data.h"
#include "core/grill_data.h"
#include "core/hood_data.h"
#include "core/parked_car_data.h"
#include "core/player_cars.h"
#include "core/price_data.h"
#include "core/rim_data.h"
#include "core/spoiler_data.h"
#include "core/sticker_data.h"

namespace orv {

class Catalogue {
 public:
  PriceData priceData;
  ColorData carColors;     // body colours
  ColorData windowColors;  // window tints
  RimData rimData;
  SpoilerData spoilerData;
  StickerData stickerData;
  HoodData hoodData;
  ExhaustData exhaustData;
  GrillData grillData;
  PlayerCars playerCars;
  ParkedCarData parkedCarData;
  std::vector<FirstCarData> firstCars;
  CarData initialCarData;  // the authored content of the live per-car record

  // Reads every file of the folder; nullopt with `error` naming the file and
  // the member when one is missing, malformed or has a member of the wrong type.
  static std::optional<Catalogue> LoadFrom(const std::string& folder, std::string* error);
  // Checks that the tables agree with each other: every ownership array of the
  // initial record as long as its catalogue list and price table, fitted
  // entries inside them, entry 0 owned, the adverts' parts in range.
  bool Validate(std::string* error) const;

  // The game's catalogue, read from assets on first use. When it cannot be
  // read the error is logged and a stock-only catalogue is used, so the game
  // still runs with entry 0 of every kind.
  static const Catalogue& Get();
  // Forgets the loaded catalogue (tests that change the assets folder).
  static void Unload();

  // A catalogue with entry 0 of every kind and nothing else.
  static Catalogue StockOnly();
  // Number of selectable entries of a kind (the ownership array length).
  int EntryCount(CarParts kind) const;
  // The texture a sticker entry shows: entry i shows texture i - 1; entry 0
  // (no sticker) and entries past the list show none (empty).
  std::string StickerTexture(int entry) const;
};

}  // namespace orv
