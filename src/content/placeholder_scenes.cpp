#include "content/placeholder_scenes.h"

#include "content/drift_scene.h"
#include "content/maps/free_roam_maps.h"
#include "content/multi_scene.h"
#include "content/parking_scene.h"
#include "content/return_to_menu.h"
#include "content/slalom_scene.h"
#include "content/stunt_scene.h"
#include "platform/core/ops.h"

namespace orv {

void RegisterPlaceholderScenes() {
  Ops::Method<ReturnToMenu>("ReturnToMenu.MainMenu", &ReturnToMenu::MainMenu);
  RegisterParkingScene();
  RegisterDriftScene();
  RegisterSlalomScene();
  RegisterStuntScene();
  RegisterMultiScene();
  RegisterFreeRoamScenes();
}

}  // namespace orv
