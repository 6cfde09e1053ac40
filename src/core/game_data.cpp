#include "core/game_data.h"

#include <nlohmann/json.hpp>

namespace orv {

namespace {
template <class T>
void ReadIf(const nlohmann::json& j, const char* key, T& out) {
  if (j.contains(key)) j.at(key).get_to(out);
}
}  // namespace

GameData GameData::FirstRun() {
  GameData d;
  d.unlockedParking = d.unlockedSlalom = d.unlockedDrift = d.unlockedStunt = 1;
  return d;
}

void to_json(nlohmann::json& j, const GameData& d) {
  j = nlohmann::json{{"ownedCarIndex", d.ownedCarIndex},
                     {"playerMoney", d.playerMoney},
                     {"skillLevel", d.skillLevel},
                     {"unlockedParking", d.unlockedParking},
                     {"unlockedSlalom", d.unlockedSlalom},
                     {"unlockedDrift", d.unlockedDrift},
                     {"unlockedStunt", d.unlockedStunt},
                     {"isAirport", d.isAirport},
                     {"isCity", d.isCity}};
}

void from_json(const nlohmann::json& j, GameData& d) {
  if (!j.is_object())
    throw nlohmann::json::type_error::create(302, "a progress record is an object", &j);
  ReadIf(j, "ownedCarIndex", d.ownedCarIndex);
  ReadIf(j, "playerMoney", d.playerMoney);
  ReadIf(j, "skillLevel", d.skillLevel);
  ReadIf(j, "unlockedParking", d.unlockedParking);
  ReadIf(j, "unlockedSlalom", d.unlockedSlalom);
  ReadIf(j, "unlockedDrift", d.unlockedDrift);
  ReadIf(j, "unlockedStunt", d.unlockedStunt);
  ReadIf(j, "isAirport", d.isAirport);
  ReadIf(j, "isCity", d.isCity);
}

}  // namespace orv
