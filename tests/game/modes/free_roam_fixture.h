#pragma once
// The real free-roam scenes and the menu in a fresh engine: a save manager,
// scene loads by build index, the car moved by the car package's transport,
// and the progress record read back from the data folder.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "content/maps/free_roam_maps.h"
#include "content/menu_scene.h"
#include "core/const.h"
#include "game/modes/mode_fixture.h"
#include "modes/free_roam_manager.h"
#include "modes/game_manager_airport.h"
#include "modes/game_manager_free.h"
#include "platform/core/engine.h"
#include "platform/save/save_game_store.h"
#include "vehicle/car_scene_manager.h"

namespace orv::gametest {

class FreeRoamTest : public ModeSceneTest {
 protected:
  void SetUp() override {
    ModeSceneTest::SetUp();
    RegisterMenuScene();
  }

  void EnsureSave() {
    if (!SaveManager::instance) GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  }
  // Loads a map scene and runs its first frames.
  void Enter(int scene) {
    EnsureSave();
    SceneManager::LoadScene(scene);
    Frames(2);
    ASSERT_TRUE(manager()) << "the map scene did not start";
    ASSERT_TRUE(manager()->currentCar) << "no car was spawned";
  }
  FreeRoamManager* manager() { return FindObjectOfType<FreeRoamManager>(); }
  std::vector<GameObject*> Waiting() {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& p : manager()->pickups())
      if (p && p->activeSelf()) out.push_back(p.get());
    return out;
  }
  // Puts the car on a pickup and lets the physics notice.
  void DriveInto(GameObject* pickup) {
    const Vector3 at = pickup->transform().position();
    CarSceneManager::TransportPlayerVehicle(at + Vector3{0, 0.6f, 0}, Quaternion{});
    Frames(6);
  }
  // The stored progress record, or null when none was written.
  nlohmann::json StoredGameData() {
    SaveGameStore store(dir.path());
    store.SetEncoding(true, Const::ENCODE_PASSWORD);
    auto text = store.LoadText(Const::GAME_DATA_FILE);
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  }
  bool WaitForScene(int index, double seconds = 5) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (SceneManager::GetActiveScene()->buildIndex() == index) return true;
      Frames(1);
    }
    return SceneManager::GetActiveScene()->buildIndex() == index;
  }
};

}  // namespace orv::gametest
