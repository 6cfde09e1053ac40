#pragma once
// The progress record stored under "gd".
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace orv {

struct GameData {
  std::uint8_t ownedCarIndex = 0;
  std::int32_t playerMoney = 0;
  std::int32_t skillLevel = 0;  // always written as 0; the skill panel keeps its own
  std::int32_t unlockedParking = 0;
  std::int32_t unlockedSlalom = 0;
  std::int32_t unlockedDrift = 0;
  std::int32_t unlockedStunt = 0;
  bool isAirport = false;
  bool isCity = false;

  // What a player who never saved starts with.
  static GameData FirstRun();
};

// Members missing from a stored record keep the value they had; a member of
// the wrong type throws, so the store treats the record as unreadable.
void to_json(nlohmann::json& j, const GameData& d);
void from_json(const nlohmann::json& j, GameData& d);

}  // namespace orv
