#include "core/game_data.h"

#include <nlohmann/json.hpp>

#include "core/stored_number.h"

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
  ReadStoredNumber(j, "gd", "ownedCarIndex", d.ownedCarIndex, OutOfRange::Refuse);
  for (auto [key, member] : {std::pair{"playerMoney", &d.playerMoney},
                             {"skillLevel", &d.skillLevel},
                             {"unlockedParking", &d.unlockedParking},
                             {"unlockedSlalom", &d.unlockedSlalom},
                             {"unlockedDrift", &d.unlockedDrift},
                             {"unlockedStunt", &d.unlockedStunt}})
    ReadStoredNumber(j, "gd", key, *member, OutOfRange::Clamp);
  ReadIf(j, "isAirport", d.isAirport);
  ReadIf(j, "isCity", d.isCity);
}

}  // namespace orv
