#include "settings/localize.h"

#include "settings/localization.h"

namespace orv {

std::string Localize(std::string_view key, std::string_view fallback) {
  Localization* loc = Localization::Instance();
  std::string k(key);
  if (loc && loc->Has(k)) return loc->Get(k);
  return std::string(fallback);
}

}  // namespace orv
