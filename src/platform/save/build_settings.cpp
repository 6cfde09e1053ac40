#include "platform/save/build_settings.h"

#ifndef ORV_SAVE_PASSWORD
#error "ORV_SAVE_PASSWORD is defined by src/platform/save/CMakeLists.txt; build through CMake"
#endif

namespace orv {

std::string_view BuildSettings::SavePassword() { return ORV_SAVE_PASSWORD; }

}  // namespace orv
