#include "core/save_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/catalogue.h"
#include "core/const.h"
#include "core/utils.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/save/save_game_store.h"

namespace orv {

namespace {
std::unique_ptr<CarData>& Live() {
  static std::unique_ptr<CarData> d;
  return d;
}

const char* const kOwnedNames[kCarPartKinds] = {
    "spoilers", "colors",   "rims",         "stickers", "hoods",
    "exhausts", "baggages", "windowColors", "grills",   "engineSounds"};

// A stored fitted entry counts only when the stored record owns it and the
// live record has room for it; anything else falls back to the stock entry.
std::int32_t MergedFitted(const CarDataSlots& loaded, const CarDataSlots& live, CarParts kind) {
  std::int32_t entry = loaded.fitted(kind);
  bool inLive = entry >= 0 && static_cast<size_t>(entry) < live.owned(kind).size();
  return inLive && loaded.IsOwned(kind, entry) ? entry : 0;
}
}  // namespace

SaveManager::SaveManager() = default;
SaveManager::~SaveManager() = default;

CarData& SaveManager::LiveCarData() {
  auto& d = Live();
  if (!d) d = std::make_unique<CarData>(Catalogue::Get().initialCarData);
  return *d;
}

void SaveManager::ResetLiveCarData() { LiveCarData() = Catalogue::Get().initialCarData; }

SaveGameStore& SaveManager::Store() {
  const std::string& folder = Application::persistentDataPath();
  if (!store_ || store_->Folder() != folder) store_ = std::make_unique<SaveGameStore>(folder);
  return *store_;
}

void SaveManager::Awake() {
  if (!instance) {
    instance = this;
    if (!gameObject()->parent()) DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    // The menu scene was entered again: the first save manager stays, but
    // this one still re-merges the stored per-car record into the live one.
    Destroy(gameObject());
  }
  carData = &LiveCarData();
  Load();
}

void SaveManager::Start() {
  SaveManager* live = instance.get();
  const int money = live ? live->playerMoney_ : playerMoney_;
  started_ = true;
  OnMoneyChanged.Raise(money, money);
}

void SaveManager::Load() {
  SaveGameStore& store = Store();
  store.SetEncoding(true, Const::ENCODE_PASSWORD);

  // An unreadable record with no good backup falls back to the first-run
  // values rather than to an all-zero record (which would lock every level).
  if (store.Exists(Const::GAME_DATA_FILE)) {
    gameData_ = store.Load(Const::GAME_DATA_FILE, GameData::FirstRun());
  } else {
    gameData_ = GameData::FirstRun();
  }
  ownedCarIndex_ = gameData_.ownedCarIndex;
  // Every screen indexes the per-car record with it.
  const size_t cars = (carData ? *carData : LiveCarData()).carDatas.size();
  if (cars > 0 && static_cast<size_t>(ownedCarIndex_) >= cars) {
    Debug::LogWarning("Save: the stored car index " + std::to_string(ownedCarIndex_) +
                      " is past the " + std::to_string(cars) + " car models; using car 0");
    ownedCarIndex_ = 0;
  }
  playerMoney_ = gameData_.playerMoney;
  unlockedParking_ = gameData_.unlockedParking;
  unlockedSlalom_ = gameData_.unlockedSlalom;
  unlockedDrift_ = gameData_.unlockedDrift;
  unlockedStunt_ = gameData_.unlockedStunt;
  isAirport = gameData_.isAirport;
  isCity = gameData_.isCity;

  if (store.Exists(Const::CAR_DATA_FILE)) {
    carDataLoaded_ = store.Load(Const::CAR_DATA_FILE, CarData{});
    SetCarFeatures(0);
  }
}

void SaveManager::SetCarFeatures(int i) {
  if (!carData || i < 0) return;
  auto idx = static_cast<size_t>(i);
  if (idx >= carDataLoaded_.carDatas.size() || idx >= carData->carDatas.size()) return;
  const CarDataSlots& from = carDataLoaded_.carDatas[idx];
  CarDataSlots& to = carData->carDatas[idx];
  bool hasGrills = !from.grills.empty();

  for (int k = 0; k < kCarPartKinds; ++k) {
    auto kind = static_cast<CarParts>(k);
    if (kind == CarParts::GRILL && !hasGrills)
      to.gr = 0;
    else
      to.fitted(kind) = MergedFitted(from, to, kind);
  }

  // Entries the catalogue gained after the record was saved keep their
  // authored ownership; flags beyond the live catalogue have nothing to own.
  for (int k = 0; k < kCarPartKinds; ++k) {
    auto kind = static_cast<CarParts>(k);
    const auto& src = from.owned(kind);
    auto& dst = to.owned(kind);
    size_t n = std::min(src.size(), dst.size());
    for (size_t e = 0; e < n; ++e) dst[e] = src[e];
    if (src.size() > dst.size())
      Debug::LogWarning("Save: the stored " + std::string(kOwnedNames[k]) + " of car " +
                        std::to_string(i) + " hold " + std::to_string(src.size()) +
                        " entries, the catalogue " + std::to_string(dst.size()) +
                        "; the extra ones are ignored");
  }

  // A record from before grills existed owns only the stock grill.
  if (!hasGrills) {
    const bool stock[4] = {true, false, false, false};
    for (size_t e = 0; e < 4 && e < to.grills.size(); ++e) to.grills[e] = stock[e];
  }
}

void SaveManager::SetPlayerMoney(int value) {
  const int old = playerMoney_;
  playerMoney_ = value;
  OnMoneyChanged.Raise(value, old);
}

void SaveManager::SaveGameData() {
  GameData d;
  if (ownedCarIndex_ < 0 || ownedCarIndex_ > 255)
    Debug::LogWarning("Save: car index " + std::to_string(ownedCarIndex_) +
                      " does not fit the record; stored as 0");
  d.ownedCarIndex =
      ownedCarIndex_ < 0 || ownedCarIndex_ > 255 ? 0 : static_cast<std::uint8_t>(ownedCarIndex_);
  d.playerMoney = playerMoney_;
  d.skillLevel = 0;
  d.unlockedParking = unlockedParking_;
  d.unlockedSlalom = unlockedSlalom_;
  d.unlockedDrift = unlockedDrift_;
  d.unlockedStunt = unlockedStunt_;
  d.isAirport = isAirport;
  d.isCity = isCity;
  Store().Save(Const::GAME_DATA_FILE, d);
}

void SaveManager::SaveCars() {
  SaveGameStore& store = Store();
  store.SetEncoding(true, Const::ENCODE_PASSWORD);
  store.Save(Const::CAR_DATA_FILE, carData ? *carData : LiveCarData());
}

void SaveManager::SaveFirstCarDetails(const FirstCarFeatures& features) {
  Store().Save(Const::FIRST_CAR_DETAIL, features);
}

bool SaveManager::IsOwned(CarParts kind, int car, int part) const {
  const CarData* d = carData ? carData : &LiveCarData();
  if (car < 0 || static_cast<size_t>(car) >= d->carDatas.size()) return false;
  return d->carDatas[static_cast<size_t>(car)].IsOwned(kind, part);
}

bool SaveManager::IsSpoiler(int car, int part) const {
  return IsOwned(CarParts::SPOILER, car, part);
}
bool SaveManager::IsCarColor(int car, int part) const {
  return IsOwned(CarParts::CAR_COLOR, car, part);
}
bool SaveManager::IsRim(int car, int part) const { return IsOwned(CarParts::RIM, car, part); }
bool SaveManager::IsSticker(int car, int part) const {
  return IsOwned(CarParts::STICKER, car, part);
}
bool SaveManager::IsHood(int car, int part) const { return IsOwned(CarParts::HOOD, car, part); }
bool SaveManager::IsExhaust(int car, int part) const {
  return IsOwned(CarParts::EXHAUST, car, part);
}
bool SaveManager::IsBaggage(int car, int part) const {
  return IsOwned(CarParts::BAGGAGE, car, part);
}
bool SaveManager::IsWindowColor(int car, int part) const {
  return IsOwned(CarParts::WINDOW_COLOR, car, part);
}
bool SaveManager::IsGrill(int car, int part) const { return IsOwned(CarParts::GRILL, car, part); }
bool SaveManager::IsEngineSound(int car, int part) const {
  return IsOwned(CarParts::ENGINE_SOUND, car, part);
}

nlohmann::json SaveManager::DumpState() {
  SaveManager* s = instance.get();
  if (!s) return nullptr;
  return {{"PlayerMoney", s->playerMoney_},
          {"OwnedCarIndex", s->ownedCarIndex_},
          {"UnlockedParking", s->unlockedParking_},
          {"UnlockedSlalom", s->unlockedSlalom_},
          {"UnlockedDrift", s->unlockedDrift_},
          {"UnlockedStunt", s->unlockedStunt_},
          {"isAirport", s->isAirport},
          {"isCity", s->isCity},
          {"selectedLevel", s->selectedLevel}};
}

}  // namespace orv
