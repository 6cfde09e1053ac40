#include "core/catalogue.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv {

using nlohmann::json;

namespace {

// Thrown by the readers below with a message naming the member; turned into
// the loader's error text.
struct CatalogueError {
  std::string what;
};

[[noreturn]] void Fail(const std::string& what) { throw CatalogueError{what}; }

const json& Member(const json& j, const char* key) {
  if (!j.is_object()) Fail("expected an object holding \"" + std::string(key) + "\"");
  auto it = j.find(key);
  if (it == j.end()) Fail("missing member \"" + std::string(key) + "\"");
  return *it;
}

std::int32_t Int(const json& j, const char* key) {
  const json& v = Member(j, key);
  if (!v.is_number_integer()) Fail("\"" + std::string(key) + "\" must be an integer");
  return v.get<std::int32_t>();
}

std::string String(const json& j, const char* key) {
  const json& v = Member(j, key);
  if (!v.is_string()) Fail("\"" + std::string(key) + "\" must be a string");
  return v.get<std::string>();
}

std::vector<std::int32_t> IntList(const json& j, const char* key) {
  const json& v = Member(j, key);
  if (!v.is_array()) Fail("\"" + std::string(key) + "\" must be an array of integers");
  std::vector<std::int32_t> out;
  for (const json& e : v) {
    if (!e.is_number_integer()) Fail("\"" + std::string(key) + "\" must hold integers only");
    out.push_back(e.get<std::int32_t>());
  }
  return out;
}

std::vector<std::string> NameList(const json& j, const char* key) {
  const json& v = Member(j, key);
  if (!v.is_array()) Fail("\"" + std::string(key) + "\" must be an array of names");
  std::vector<std::string> out;
  for (const json& e : v) {
    if (!e.is_string() || e.get<std::string>().empty())
      Fail("\"" + std::string(key) + "\" must hold non-empty names only");
    out.push_back(e.get<std::string>());
  }
  return out;
}

ColorData Colors(const json& j) {
  const json& v = Member(j, "colors");
  if (!v.is_array()) Fail("\"colors\" must be an array");
  ColorData out;
  for (const json& c : v) {
    if (!c.is_array() || c.size() != 4) Fail("each colour is [r, g, b, a]");
    float f[4];
    for (int i = 0; i < 4; ++i) {
      if (!c[static_cast<size_t>(i)].is_number()) Fail("colour channels must be numbers");
      f[i] = c[static_cast<size_t>(i)].get<float>();
      if (f[i] < 0 || f[i] > 1) Fail("colour channels lie between 0 and 1");
    }
    out.colors.push_back(Color{f[0], f[1], f[2], f[3]});
  }
  return out;
}

PriceData Prices(const json& j) {
  PriceData p;
  p.carPrices = IntList(j, "carPrices");
  p.spoilerPrices = IntList(j, "spoilerPrices");
  p.carColorPrice = Int(j, "carColorPrice");
  p.rimPrices = IntList(j, "rimPrices");
  p.stickerPrice = Int(j, "stickerPrice");
  p.hoodPrices = IntList(j, "hoodPrices");
  p.exhaustPrices = IntList(j, "exhaustPrices");
  p.baggagePrices = IntList(j, "baggagePrices");
  p.windowColorPrices = IntList(j, "windowColorPrices");
  p.grillPrices = IntList(j, "grillPrices");
  p.engineSoundPrices = IntList(j, "engineSoundPrices");
  p.airportPrice = Int(j, "airportPrice");
  p.cityPrice = Int(j, "cityPrice");
  return p;
}

FirstCarData Advert(const json& j) {
  FirstCarData a;
  a.carSpriteSmall = String(j, "carSpriteSmall");
  a.carSpriteBig = String(j, "carSpriteBig");
  a.descriptionEN = String(j, "descriptionEN");
  a.descriptionTR = String(j, "descriptionTR");
  a.price = Int(j, "price");
  a.model = static_cast<Enums::CarModel>(Int(j, "model"));
  a.year = Int(j, "year");
  a.fuelType = static_cast<Enums::FuelType>(Int(j, "fuelType"));
  a.km = Int(j, "km");
  a.hp = static_cast<Enums::HorsePower>(Int(j, "hp"));
  a.cc = static_cast<Enums::EngineCapacity>(Int(j, "cc"));
  a.color = static_cast<Enums::Color>(Int(j, "color"));
  a.spoilerIndex = Int(j, "spoilerIndex");
  a.colorIndex = Int(j, "colorIndex");
  a.rimIndex = Int(j, "rimIndex");
  a.stickerIndex = Int(j, "stickerIndex");
  a.hoodIndex = Int(j, "hoodIndex");
  a.exhaustIndex = Int(j, "exhaustIndex");
  a.baggageIndex = Int(j, "baggageIndex");
  a.windowColorIndex = Int(j, "windowColorIndex");
  a.grillIndex = Int(j, "grillIndex");
  return a;
}

std::vector<FirstCarData> Adverts(const json& j) {
  const json& v = Member(j, "adverts");
  if (!v.is_array()) Fail("\"adverts\" must be an array");
  std::vector<FirstCarData> out;
  for (size_t i = 0; i < v.size(); ++i) {
    try {
      out.push_back(Advert(v[i]));
    } catch (const CatalogueError& e) {
      Fail("advert " + std::to_string(i) + ": " + e.what);
    }
  }
  return out;
}

CarData InitialCarData(const json& j) {
  CarData d;
  try {
    j.get_to(d);
  } catch (const json::exception& e) {
    Fail(e.what());
  }
  return d;
}

const char* KindName(CarParts kind) {
  static const char* const kNames[kCarPartKinds] = {
      "spoiler", "car colour", "rim",           "sticker", "hood",
      "exhaust", "baggage",    "window colour", "grill",   "engine sound"};
  return kNames[static_cast<int>(kind)];
}

std::unique_ptr<Catalogue>& Loaded() {
  static std::unique_ptr<Catalogue> c;
  return c;
}

}  // namespace

std::optional<Catalogue> Catalogue::LoadFrom(const std::string& folder, std::string* error) {
  Catalogue c;
  auto read = [&](const char* file, auto&& parse) {
    std::string path = Files::Join(folder, file);
    auto text = Files::ReadAll(path);
    if (!text) Fail(std::string(file) + ": cannot read " + path);
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) Fail(std::string(file) + ": not valid JSON");
    try {
      parse(j);
    } catch (const CatalogueError& e) {
      Fail(std::string(file) + ": " + e.what);
    }
  };
  try {
    read("prices.json", [&](const json& j) { c.priceData = Prices(j); });
    read("body_colors.json", [&](const json& j) { c.carColors = Colors(j); });
    read("window_colors.json", [&](const json& j) { c.windowColors = Colors(j); });
    read("rims.json", [&](const json& j) { c.rimData.rims = NameList(j, "rims"); });
    read("spoilers.json", [&](const json& j) { c.spoilerData.spoilers = NameList(j, "spoilers"); });
    read("stickers.json", [&](const json& j) { c.stickerData.stickers = NameList(j, "stickers"); });
    read("hoods.json", [&](const json& j) { c.hoodData.hoods = NameList(j, "hoods"); });
    read("exhausts.json", [&](const json& j) { c.exhaustData.exhausts = NameList(j, "exhausts"); });
    read("grills.json", [&](const json& j) { c.grillData.grills = NameList(j, "grills"); });
    read("player_cars.json", [&](const json& j) { c.playerCars.cars = NameList(j, "cars"); });
    read("parked_cars.json", [&](const json& j) { c.parkedCarData.cars = NameList(j, "cars"); });
    read("first_cars.json", [&](const json& j) { c.firstCars = Adverts(j); });
    read("car_data.json", [&](const json& j) { c.initialCarData = InitialCarData(j); });
  } catch (const CatalogueError& e) {
    if (error) *error = "catalogue " + folder + ": " + e.what;
    return std::nullopt;
  }
  return c;
}

int Catalogue::EntryCount(CarParts kind) const {
  auto n = [](const auto& v) { return static_cast<int>(v.size()); };
  switch (kind) {
    case CarParts::SPOILER:
      return n(spoilerData.spoilers);
    case CarParts::CAR_COLOR:
      return n(carColors.colors);
    case CarParts::RIM:
      return n(rimData.rims);
    case CarParts::STICKER:
      return n(stickerData.stickers) + 1;  // entry 0: no sticker
    case CarParts::HOOD:
      return n(hoodData.hoods);
    case CarParts::EXHAUST:
      return n(exhaustData.exhausts);
    case CarParts::BAGGAGE:
      return n(priceData.baggagePrices);
    case CarParts::WINDOW_COLOR:
      return n(windowColors.colors);
    case CarParts::GRILL:
      return n(grillData.grills);
    case CarParts::ENGINE_SOUND:
      return n(priceData.engineSoundPrices);
  }
  return 0;
}

std::string Catalogue::StickerTexture(int entry) const {
  if (entry < 1 || static_cast<size_t>(entry) > stickerData.stickers.size()) return {};
  return stickerData.stickers[static_cast<size_t>(entry - 1)];
}

bool Catalogue::Validate(std::string* error) const {
  auto fail = [error](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  // Price tables per entry; body colours and stickers have one price for all.
  const std::vector<std::int32_t>* prices[kCarPartKinds] = {
      &priceData.spoilerPrices, nullptr,
      &priceData.rimPrices,     nullptr,
      &priceData.hoodPrices,    &priceData.exhaustPrices,
      &priceData.baggagePrices, &priceData.windowColorPrices,
      &priceData.grillPrices,   &priceData.engineSoundPrices};
  for (int k = 0; k < kCarPartKinds; ++k) {
    auto kind = static_cast<CarParts>(k);
    int count = EntryCount(kind);
    if (count < 1) return fail(std::string("no ") + KindName(kind) + " entries");
    if (prices[k] && static_cast<int>(prices[k]->size()) != count)
      return fail(std::string(KindName(kind)) + " prices: " + std::to_string(prices[k]->size()) +
                  " for " + std::to_string(count) + " entries");
  }
  if (playerCars.cars.empty()) return fail("no player cars");
  if (initialCarData.carDatas.size() != playerCars.cars.size())
    return fail("initial per-car record holds " + std::to_string(initialCarData.carDatas.size()) +
                " cars for " + std::to_string(playerCars.cars.size()) + " car models");
  for (size_t car = 0; car < initialCarData.carDatas.size(); ++car) {
    const CarDataSlots& s = initialCarData.carDatas[car];
    for (int k = 0; k < kCarPartKinds; ++k) {
      auto kind = static_cast<CarParts>(k);
      std::string where = "car " + std::to_string(car) + " " + KindName(kind);
      int count = EntryCount(kind);
      if (static_cast<int>(s.owned(kind).size()) != count)
        return fail(where + ": " + std::to_string(s.owned(kind).size()) + " ownership flags for " +
                    std::to_string(count) + " entries");
      if (!s.IsOwned(kind, 0)) return fail(where + ": the stock entry 0 must be owned");
      if (!s.IsOwned(kind, s.fitted(kind))) return fail(where + ": the fitted entry is not owned");
    }
  }
  for (size_t i = 0; i < firstCars.size(); ++i) {
    const FirstCarData& a = firstCars[i];
    std::string where = "advert " + std::to_string(i);
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (!in(static_cast<int>(a.model), 0, 4) || !in(static_cast<int>(a.fuelType), 0, 1) ||
        !in(static_cast<int>(a.hp), 0, 3) || !in(static_cast<int>(a.cc), 0, 2) ||
        !in(static_cast<int>(a.color), 0, 12))
      return fail(where + ": an enumeration value is out of range");
    const std::pair<CarParts, int> parts[] = {
        {CarParts::SPOILER, a.spoilerIndex}, {CarParts::CAR_COLOR, a.colorIndex},
        {CarParts::RIM, a.rimIndex},         {CarParts::STICKER, a.stickerIndex},
        {CarParts::HOOD, a.hoodIndex},       {CarParts::EXHAUST, a.exhaustIndex},
        {CarParts::BAGGAGE, a.baggageIndex}, {CarParts::WINDOW_COLOR, a.windowColorIndex},
        {CarParts::GRILL, a.grillIndex}};
    for (auto [kind, entry] : parts)
      if (entry < 0 || entry >= EntryCount(kind))
        return fail(where + ": " + KindName(kind) + " " + std::to_string(entry) + " out of range");
  }
  return true;
}

Catalogue Catalogue::StockOnly() {
  Catalogue c;
  c.priceData.carPrices = {0};
  c.priceData.spoilerPrices = c.priceData.rimPrices = c.priceData.hoodPrices = {0};
  c.priceData.exhaustPrices = c.priceData.baggagePrices = c.priceData.windowColorPrices = {0};
  c.priceData.grillPrices = c.priceData.engineSoundPrices = {0};
  c.carColors.colors = {Color::white()};
  c.windowColors.colors = {Color{0, 0, 0, 0.2f}};
  c.rimData.rims = {"Rim0"};
  c.spoilerData.spoilers = {"Spoiler0"};
  c.hoodData.hoods = {"Hood0"};
  c.exhaustData.exhausts = {"Exhaust0"};
  c.grillData.grills = {"Grill0"};
  c.playerCars.cars = {"PlayerCar0"};
  CarDataSlots s;
  for (int k = 0; k < kCarPartKinds; ++k) s.owned(static_cast<CarParts>(k)) = {true};
  c.initialCarData.carDatas = {s};
  return c;
}

const Catalogue& Catalogue::Get() {
  auto& c = Loaded();
  if (!c) {
    std::string folder = Application::AssetPath("assets/data/catalogue");
    std::string error;
    auto loaded = LoadFrom(folder, &error);
    if (loaded && !loaded->Validate(&error)) {
      error = "catalogue " + folder + ": " + error;
      loaded.reset();
    }
    if (!loaded) {
      Debug::LogError(error + "; running with the stock parts only");
      loaded = StockOnly();
    }
    c = std::make_unique<Catalogue>(std::move(*loaded));
  }
  return *c;
}

void Catalogue::Unload() { Loaded().reset(); }

}  // namespace orv
