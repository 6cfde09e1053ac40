#pragma once
// Process-wide facts and device services: the persistent data folder, the
// device language, opening web addresses, internet reachability, the
// low-memory notice and quitting. Backends install the device hooks.
#include <functional>
#include <string>

#include "platform/core/callback_list.h"

namespace orv {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class Application {
 public:
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(const std::string& dir);  // creates it
  // $XDG_DATA_HOME/orvane, else ~/.local/share/orvane.
  static std::string DefaultDataPath();
  // The folder holding assets/ (the source tree or the install prefix).
  static const std::string& assetsPath();
  static void SetAssetsPath(const std::string& dir);
  static std::string AssetPath(const std::string& relative);

  // Language names as the device reports them: "English", "Turkish", ...
  static std::string systemLanguage();
  static void OpenURL(const std::string& url);
  static NetworkReachability internetReachability();
  static bool isHeadless();
  static void Quit(int exitCode = 0);
  static bool quitRequested();
  static int exitCode();

  // Raised on the main thread when the device is low on memory.
  static CallbackList<>& lowMemory();
  // Called with false when the window loses focus and true when it regains it
  // (audio pauses meanwhile).
  static std::vector<std::function<void(bool)>>& focusHandlers();
  static void NotifyFocus(bool focused);

  // Device hooks (set by the window backend; tests override them).
  struct Hooks {
    std::function<std::string()> systemLanguage;
    std::function<void(const std::string&)> openURL;
    std::function<NetworkReachability()> reachability;
    bool headless = true;
  };
  static Hooks& hooks();
  // Maps a locale code ("tr_TR.UTF-8", "en-US") to a language name.
  static std::string LanguageFromLocale(const std::string& locale);
};

class Resources {
 public:
  // Frees assets nothing refers to any more (backends register what they cache).
  static void UnloadUnusedAssets();
  static std::vector<std::function<void()>>& unloadHandlers();
};

}  // namespace orv
