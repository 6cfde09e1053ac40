#pragma once
// Store identifiers, tags and the save password shared by the whole game.
#include <string>
#include <string_view>

#include "platform/save/build_settings.h"

namespace orv {

struct Const {
  static constexpr std::string_view GAME_DATA_FILE = "gd";
  static constexpr std::string_view CAR_DATA_FILE = "cd";
  static constexpr std::string_view FIRST_CAR_DETAIL = "fc";
  // A build setting, so the literal lives in one place only.
  static inline const std::string ENCODE_PASSWORD{BuildSettings::SavePassword()};
  static constexpr std::string_view OBSTACLE_TAG = "engel";
  static constexpr std::string_view PLAYER_TAG = "Player";
};

}  // namespace orv
