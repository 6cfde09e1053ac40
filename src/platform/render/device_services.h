#pragma once
// Services of the device the game runs on: opening a web address in the
// browser, the user's language and the display's size.
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace orv {

class DeviceServices {
 public:
  // Opens http(s) and mailto addresses in the system's handler. Anything else
  // (file:, custom schemes, control characters) is refused with a log line,
  // since addresses can come from remote config.
  static bool OpenUrl(const std::string& url);
  static bool IsOpenableUrl(std::string_view url);

  // The preferred language as a lower-case ISO 639 code ("tr", "en"): the
  // system's preferred locales, then LC_ALL, LC_MESSAGES and LANG; "en" when
  // nothing says.
  static std::string PreferredLanguage();
  // "tr_TR.UTF-8" -> "tr", "en-US" -> "en"; "" for "C", "POSIX" or junk.
  static std::string LanguageFromLocale(std::string_view locale);

  // The main display's size in pixels; zero when there is no display.
  static Vector2 DisplaySize();
};

}  // namespace orv
