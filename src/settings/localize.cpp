#include "settings/localize.h"

namespace orv {

std::string Localize(std::string_view /*key*/, std::string_view fallback) {
  return std::string(fallback);
}

}  // namespace orv
