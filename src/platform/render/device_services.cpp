#include "platform/render/device_services.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "platform/core/debug.h"

namespace orv {

bool DeviceServices::IsOpenableUrl(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    }
    return true;
  };
  if (!(startsWith("https://") || startsWith("http://") || startsWith("mailto:"))) return false;
  if (url.size() > 2048) return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    // No spaces, quotes or control characters: the handler gets one plain argument.
    if (u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  }
  return true;
}

bool DeviceServices::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogWarning("OpenUrl: refused an address that is not a plain http(s) or mailto link");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Debug::LogWarning(std::string("OpenUrl: the system could not open it: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string DeviceServices::LanguageFromLocale(std::string_view locale) {
  std::string lang;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (lang.size() < 2 || lang.size() > 3) return {};
  return lang;  // "c" and "posix" fall out by length
}

std::string DeviceServices::PreferredLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    for (SDL_Locale* l = locales; l->language && found.empty(); ++l)
      found = LanguageFromLocale(l->language);
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(var)) {
      std::string lang = LanguageFromLocale(v);
      if (!lang.empty()) return lang;
    }
  }
  return "en";
}

Vector2 DeviceServices::DisplaySize() {
  bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  if (started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  SDL_DisplayMode mode;
  Vector2 size;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
    size = {static_cast<float>(mode.w), static_cast<float>(mode.h)};
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return size;
}

}  // namespace orv
