// The game binary: parses flags, sets up the data folder, preferences and
// backends, loads the first scene and runs the frame loop.
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/options.h"
#include "content/content.h"
#include "platform/automation/automation.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/format.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/net/network_service.h"
#include "platform/render/asset_loader.h"
#include "platform/render/window.h"
#include "platform/scene_render/render_system.h"
#include "platform/scene_render/window_system.h"
#include "platform/sound/audio_system.h"
#include "platform/ui/canvas.h"

using namespace orv;

namespace {

// Ctrl+C or a terminate request ends the run through the normal exit path,
// so dumps and preferences are still written.
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

bool IsNumber(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string FindAssets() {
  if (Files::Exists("assets")) return ".";
#ifdef ORV_SOURCE_DIR
  if (Files::Exists(std::string(ORV_SOURCE_DIR) + "/assets")) return ORV_SOURCE_DIR;
#endif
  return ".";
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = ParseOptions(argc, argv, &error);
  if (!parsed) {
    std::fprintf(stderr, "orvane: %s\n%s", error.c_str(), Usage());
    return Automation::kExitBadInput;
  }
  Options opt = *parsed;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (opt.help) {
    std::fputs(Usage(), stdout);
    return 0;
  }
  if (!NetworkService::SetServerAddress(opt.server)) {
    std::fprintf(stderr, "orvane: --server \"%s\" is not a usable HOST:PORT\n", opt.server.c_str());
    return Automation::kExitBadInput;
  }

  Application::SetPersistentDataPath(opt.dataDir.empty() ? Application::DefaultDataPath()
                                                         : opt.dataDir);
  Debug::SetLogFile(Files::Join(Application::persistentDataPath(), "orvane.log"));
  Application::SetAssetsPath(FindAssets());
  Application::hooks().headless = opt.headless;
  PlayerPrefs::Open(Files::Join(Application::persistentDataPath(), "prefs.json"));
  Format::UseSystemLocale();
  Random::InitState(opt.seedSet ? opt.seed
                                : static_cast<unsigned long long>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()));
  Screen::SetSize(opt.width, opt.height);

  // A window unless headless; without a display the game says so and runs
  // headless, so scripts and screenshots still work.
  std::unique_ptr<WindowSystem> window;
  if (!opt.headless) {
    window = WindowSystem::Create(opt.width, opt.height, &error);
    if (!window) {
      Debug::LogError("cannot open a window (" + error + "); running headless");
      opt.headless = true;
      Application::hooks().headless = true;
    }
  }
  if (window) Engine::AddSystem(window.get());
  Application::focusHandlers().push_back(
      [](bool focused) { AudioSystem::SetApplicationFocus(focused); });
  RenderSystem renderSystem(window ? &window->window() : nullptr,
                            /*drawEveryFrame=*/window != nullptr);

  RegisterContent();

  int first = 0;
  if (!opt.scene.empty()) {
    // Digits name a build index; a number too big for one is no scene either.
    std::optional<long long> index = WholeNumber(opt.scene, 0, INT_MAX);
    first = index ? static_cast<int>(*index)
                  : (IsNumber(opt.scene) ? -1 : SceneManager::BuildIndexOf(opt.scene));
    if (!SceneManager::IsRegistered(first)) {
      std::fprintf(stderr, "orvane: no scene \"%s\"\n", opt.scene.c_str());
      return Automation::kExitBadInput;
    }
  } else if (!SceneManager::IsRegistered(0)) {
    first = SceneManager::BuildIndexOf("Demo");
  }

  ScriptRunner runner;
  bool hasScript = !opt.script.empty();
  if (hasScript) {
    if (!runner.LoadFile(opt.script, &error)) {
      std::fprintf(stderr, "orvane: %s\n", error.c_str());
      return Automation::kExitBadInput;
    }
    Engine::AddSystem(&runner);
  }

  Engine::AddSystem(&renderSystem);
  SceneManager::LoadScene(first);
  SceneManager::ProcessPendingLoads();

  // Headless runs and screenshots are deterministic: fixed frame time, and
  // images loaded by address arrive in the frame after they were asked for.
  double fixedDt = opt.fixedDt > 0 ? opt.fixedDt : (opt.headless ? 1.0 / 60.0 : 0.0);
  AssetLoader::SetDeterministic(fixedDt > 0);
  long frames = opt.frames;
  if (frames < 0 && !hasScript && (opt.headless || !opt.screenshot.empty()))
    frames = opt.headless ? 1 : 60;

  auto last = std::chrono::steady_clock::now();
  for (long f = 0; frames < 0 || f < frames; ++f) {
    double dt = fixedDt;
    if (dt <= 0) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    Engine::RunFrame(dt);
    if (Application::quitRequested() || g_stop) break;
    if (hasScript && frames < 0 && runner.finished()) break;
    if (!opt.headless && fixedDt <= 0 && Time::targetFrameRate() > 0) {
      auto budget = std::chrono::duration<double>(1.0 / Time::targetFrameRate());
      auto spent = std::chrono::steady_clock::now() - last;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }

  if (!opt.dump.empty()) Automation::WriteDump(opt.dump);
  if (!opt.screenshot.empty()) {
    auto& hook = Automation::screenshotHook();
    if (!hook || !hook(opt.screenshot))
      Debug::LogError("screenshot could not be taken: no renderer");
  }
  int code = runner.failureCode() ? runner.failureCode() : Application::exitCode();
  PlayerPrefs::FlushIfDirty();
  Engine::RemoveSystem(&runner);
  Engine::RemoveSystem(&renderSystem);
  if (window) Engine::RemoveSystem(window.get());
  NetworkService::Shutdown();
  Engine::Reset();
  AudioSystem::Shutdown();
  return code;
}
