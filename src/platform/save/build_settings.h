#pragma once
// Values fixed when the game is built, so that none of them sits as a literal
// in the code that uses it.
#include <string_view>

namespace orv {

class BuildSettings {
 public:
  // The password the save-game store encodes records with. Set by the CMake
  // cache variable ORV_SAVE_PASSWORD (default "qotfamu"); changing it makes
  // records written by other builds unreadable.
  static std::string_view SavePassword();
};

}  // namespace orv
