#pragma once
// What every driving mode scene starts from: the save manager and the ad
// facade when the scene is entered directly (scripts, tests), the radio
// overlay, the chase camera, the sun and the fog, and the car catalogue to
// spawn from.
#include "core/player_cars.h"

namespace orv {

class Catalogue;
class ModeManager;
struct ModePanels;

class ModeScene {
 public:
  static void EnsureServices();
  static void BuildWorld();
  // The radio and its overlay, made once and kept across driving scenes;
  // the mode manager shows it while the car is driven.
  static void BuildRadio();
  static PlayerCars Cars(const Catalogue& catalogue);
  // Hands a mode manager the frame's parts of its panels (background, pause,
  // settings, overlay, completed panel, double button, total line), builds
  // the driving controls for it and shows the selected level's number.
  static void AttachPanels(ModeManager& m, const ModePanels& panels);
};

}  // namespace orv
