#pragma once
// Display text of a key in the selected language. Until the language tables
// are in, every key shows its English fallback.
#include <string>
#include <string_view>

namespace orv {

std::string Localize(std::string_view key, std::string_view fallback);

}  // namespace orv
