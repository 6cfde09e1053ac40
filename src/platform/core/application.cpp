#include "platform/core/application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>

#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace orv {

namespace {
struct AppState {
  std::string dataPath;
  std::string assetsPath = ".";
  bool quit = false;
  int exitCode = 0;
  Application::Hooks hooks;
  CallbackList<> lowMemory;
  std::vector<std::function<void(bool)>> focusHandlers;
  std::vector<std::function<void()>> unloadHandlers;
};
AppState& A() {
  static AppState s;
  return s;
}
}  // namespace

const std::string& Application::persistentDataPath() {
  if (A().dataPath.empty()) SetPersistentDataPath(DefaultDataPath());
  return A().dataPath;
}

void Application::SetPersistentDataPath(const std::string& dir) {
  A().dataPath = dir;
  if (!Files::CreateDirectories(dir)) Debug::LogError("cannot create data folder " + dir);
}

std::string Application::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/orvane";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/orvane";
}

const std::string& Application::assetsPath() { return A().assetsPath; }
void Application::SetAssetsPath(const std::string& dir) { A().assetsPath = dir; }
std::string Application::AssetPath(const std::string& rel) {
  return Files::Join(A().assetsPath, rel);
}

std::string Application::LanguageFromLocale(const std::string& locale) {
  std::string l = locale.substr(0, 2);
  if (l == "tr") return "Turkish";
  if (l == "de") return "German";
  if (l == "fr") return "French";
  if (l == "es") return "Spanish";
  if (l == "ru") return "Russian";
  if (l == "it") return "Italian";
  if (l == "pt") return "Portuguese";
  return "English";
}

std::string Application::systemLanguage() {
  if (A().hooks.systemLanguage) return A().hooks.systemLanguage();
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageFromLocale(v);
  }
  return "English";
}

void Application::OpenURL(const std::string& url) {
  Debug::Log("open url: " + url);
  if (A().hooks.openURL) A().hooks.openURL(url);
}

NetworkReachability Application::internetReachability() {
  if (A().hooks.reachability) return A().hooks.reachability();
  return NetworkReachability::ReachableViaLocalArea;
}

bool Application::isHeadless() { return A().hooks.headless; }

void Application::Quit(int code) {
  A().quit = true;
  A().exitCode = code;
}
bool Application::quitRequested() { return A().quit; }
int Application::exitCode() { return A().exitCode; }

CallbackList<>& Application::lowMemory() { return A().lowMemory; }
Application::Hooks& Application::hooks() { return A().hooks; }
std::vector<std::function<void(bool)>>& Application::focusHandlers() { return A().focusHandlers; }
void Application::NotifyFocus(bool focused) {
  auto handlers = A().focusHandlers;
  for (auto& h : handlers) h(focused);
}

void Resources::UnloadUnusedAssets() {
  auto handlers = A().unloadHandlers;
  for (auto& h : handlers) h();
#if defined(__GLIBC__)
  // What the caches let go returns to the system, not only to the heap.
  malloc_trim(0);
#endif
}
std::vector<std::function<void()>>& Resources::unloadHandlers() { return A().unloadHandlers; }

}  // namespace orv
