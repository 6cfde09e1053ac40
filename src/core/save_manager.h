#pragma once
// The saved game state in memory: money, the four unlock counters, the map
// flags, the level the next driving scene plays, and the one live per-car
// record every screen reads and changes. Persistent; loads the records when
// the menu scene starts and writes them only at the game's save points.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "core/car_data.h"
#include "core/first_car_features.h"
#include "core/game_data.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class SaveGameStore;

class SaveManager : public Component {
 public:
  SaveManager();
  ~SaveManager() override;

  static inline Ref<SaveManager> instance;
  // (money, money before): every change of the player's money, and once with
  // both the same when the loaded money is first shown. Labels subscribe.
  static inline CallbackList<int, int> OnMoneyChanged;

  // The live per-car record (shared by every save manager of the run).
  CarData* carData = nullptr;

  bool isCity = false;
  bool isAirport = false;
  // The level number the next driving scene plays; never stored.
  int selectedLevel = 1;

  int PlayerMoney() const { return playerMoney_; }
  // Announces the change to OnMoneyChanged; never saves.
  void SetPlayerMoney(int value);
  // Whether the loaded money has been announced (after the first frame).
  bool started() const { return started_; }
  int OwnedCarIndex() const { return ownedCarIndex_; }
  void SetOwnedCarIndex(int v) { ownedCarIndex_ = v; }
  int UnlockedParking() const { return unlockedParking_; }
  void SetUnlockedParking(int v) { unlockedParking_ = v; }
  int UnlockedSlalom() const { return unlockedSlalom_; }
  void SetUnlockedSlalom(int v) { unlockedSlalom_ = v; }
  int UnlockedDrift() const { return unlockedDrift_; }
  void SetUnlockedDrift(int v) { unlockedDrift_ = v; }
  int UnlockedStunt() const { return unlockedStunt_; }
  void SetUnlockedStunt(int v) { unlockedStunt_ = v; }

  void SaveGameData();
  void SaveCars();
  void SaveFirstCarDetails(const FirstCarFeatures& features);
  void Load();

  // Ownership of entry `part` of a kind on car model `car`; false outside the
  // record.
  bool IsSpoiler(int car, int part) const;
  bool IsCarColor(int car, int part) const;
  bool IsRim(int car, int part) const;
  bool IsSticker(int car, int part) const;
  bool IsHood(int car, int part) const;
  bool IsExhaust(int car, int part) const;
  bool IsBaggage(int car, int part) const;
  bool IsWindowColor(int car, int part) const;
  bool IsGrill(int car, int part) const;
  bool IsEngineSound(int car, int part) const;
  bool IsOwned(CarParts kind, int car, int part) const;

  void Awake() override;
  void Start() override;

  // The live per-car record, made from the catalogue's authored content the
  // first time it is asked for.
  static CarData& LiveCarData();
  // Puts the live record back to the authored content (tests).
  static void ResetLiveCarData();
  // The "save" member of state dumps; null while no save manager lives.
  static nlohmann::json DumpState();

 private:
  void SetCarFeatures(int i);
  SaveGameStore& Store();

  int playerMoney_ = 0;
  bool started_ = false;
  int ownedCarIndex_ = 0;
  int unlockedParking_ = 1, unlockedSlalom_ = 1, unlockedDrift_ = 1, unlockedStunt_ = 1;
  GameData gameData_;      // as last loaded
  CarData carDataLoaded_;  // as last loaded
  std::unique_ptr<SaveGameStore> store_;
};

}  // namespace orv
