#pragma once
// What every driving mode scene starts from: the save manager and the ad
// facade when the scene is entered directly (scripts, tests), the radio
// overlay, the chase camera, the sun and the fog, and the car catalogue to
// spawn from.
#include <string>
#include <utility>

#include "content/return_to_menu.h"
#include "core/catalogue.h"
#include "core/player_cars.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"

namespace orv {

class Catalogue;
class ModeManager;
struct ModePanels;

class ModeScene {
 public:
  static void EnsureServices();
  // What every mode scene's first build step makes: the services, the world
  // and the radio.
  static void BuildStage();
  static void BuildWorld();
  // The radio and its overlay, made once and kept across driving scenes;
  // the mode manager shows it while the car is driven.
  static void BuildRadio();
  static PlayerCars Cars(const Catalogue& catalogue);
  // Hands a mode manager the frame's parts of its panels (background, pause,
  // settings, overlay, completed panel, double button, total line), builds
  // the driving controls for it and shows the selected level's number.
  static void AttachPanels(ModeManager& m, const ModePanels& panels);

  // A mode's level catalogue from its asset file, with the level templates
  // it names registered; an unreadable one is logged and leaves the scene
  // without levels.
  template <class Data, class Builder>
  static Data LoadCatalogue(const std::string& mode, const std::string& file) {
    std::string error;
    auto data = Data::LoadFile(Application::AssetPath(file), &error);
    if (!data) {
      ReportNoLevels(mode, error);
      return {};
    }
    Builder::RegisterTemplates(*data);
    return *data;
  }

  // The scene's "GameManager": the mode manager M with its levels, the cars
  // to drive and the panels' parts, and the way back to the menu
  // ("ReturnToMenu.MainMenu" answers in every driving scene).
  template <class M, class Data>
  static M* CreateManager(Data levelData, const ModePanels& panels) {
    GameObject* go = GameObject::Create("GameManager");
    auto* m = go->AddComponent<M>();
    go->AddComponent<ReturnToMenu>();
    m->levelData = std::move(levelData);
    m->playerCars = Cars(Catalogue::Get());
    AttachPanels(*m, panels);
    return m;
  }

 private:
  static void ReportNoLevels(const std::string& mode, const std::string& error);
};

}  // namespace orv
