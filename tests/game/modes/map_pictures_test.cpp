// Writes pictures for docs/: the overviews of the two maps, the skill
// announcement and the skill panel (run by hand:
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Writes*').
#include <gtest/gtest.h>

#include "content/maps/free_roam_maps.h"
#include "game/modes/free_roam_fixture.h"
#include "platform/core/ops.h"
#include "platform/core/prefs.h"
#include "platform/scene_render/camera.h"
#include "platform/scene_render/light.h"
#include "platform/scene_render/render_system.h"
#include "platform/ui/canvas.h"
#include "vehicle/car_scene_manager.h"

namespace orv::gametest {
namespace {

TEST_F(FreeRoamTest, DISABLED_WritesTheMapOverviews) {
  struct Shot {
    int scene;
    Vector3 eye, at;
    const char* file;
  } shots[] = {
      {kAirportSceneIndex, {330, 170, 330}, {-40, 0, -40}, "docs/airport_overview.png"},
      {kCitySceneIndex, {300, 230, -330}, {-10, 0, 20}, "docs/city_overview.png"},
  };
  RenderSystem render(nullptr, /*drawEveryFrame=*/false);
  for (const Shot& s : shots) {
    Enter(s.scene);
    Frames(5);
    // The camera leaves the car and looks over the whole map.
    GameObject* cam = CarSceneManager::activePlayerCamera();
    ASSERT_TRUE(cam);
    CarSceneManager::SetActivePlayerCamera(nullptr);
    cam->transform().SetPositionAndRotation(s.eye, Quaternion::LookRotation(s.at - s.eye));
    if (auto* c = cam->GetComponent<Camera>()) c->fieldOfView = 60;
    RenderSettings::lighting().fogEnd = 2000;
    RenderSettings::lighting().fogStart = 900;
    for (Canvas* canvas : std::vector<Canvas*>(Canvas::all()))
      canvas->gameObject()->SetActive(false);
    Frames(2);
    ASSERT_TRUE(render.Screenshot(std::string(ORV_SOURCE_DIR) + "/" + s.file));
  }
}

TEST_F(FreeRoamTest, DISABLED_WritesTheSkillPictures) {
  RenderSystem render(nullptr, /*drawEveryFrame=*/false);
  PlayerPrefs::SetInt("firstCar", 1);
  EnsureSave();
  SaveManager::instance->SetUnlockedParking(12);
  SaveManager::instance->SetUnlockedSlalom(7);
  SaveManager::instance->SetUnlockedDrift(6);
  SceneManager::LoadScene(0);
  Seconds(4);
  ASSERT_TRUE(render.Screenshot(std::string(ORV_SOURCE_DIR) + "/docs/skill_announcement.png"));
  ASSERT_TRUE(Ops::Call("SkillPop.Close"));
  ASSERT_TRUE(Ops::Call("Menu.SkillLevel"));
  Seconds(1.5);
  ASSERT_TRUE(render.Screenshot(std::string(ORV_SOURCE_DIR) + "/docs/skill_panel.png"));
}

}  // namespace
}  // namespace orv::gametest
