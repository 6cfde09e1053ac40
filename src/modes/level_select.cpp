#include "modes/level_select.h"

#include "core/save_manager.h"
#include "platform/core/ops.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"

namespace orv {

void LevelSelect::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void LevelSelect::OpenLevel(int i) {
  if (SaveManager* save = SaveManager::instance.get()) save->selectedLevel = i;
  StartCoroutine(Load(kParkingScene));
}

void LevelSelect::OpenDriftLevel(int i) {
  if (SaveManager* save = SaveManager::instance.get()) save->selectedLevel = i;
  StartCoroutine(Load(kDriftScene));
}

void LevelSelect::OpenSlalomLevel(int i) {
  if (SaveManager* save = SaveManager::instance.get()) save->selectedLevel = i;
  StartCoroutine(Load(kSlalomScene));
}

void LevelSelect::OpenStuntLevel(int i) {
  if (SaveManager* save = SaveManager::instance.get()) save->selectedLevel = i;
  StartCoroutine(Load(kStuntScene));
}

Routine LevelSelect::Load(int scene) {
  if (loading) loading->SetActive(true);
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(scene);
  if (!op) co_return;
  while (!op->isDone) {
    if (loadingImg) loadingImg->fillAmount = op->progress;
    co_await NextFrame();
  }
}

void LevelSelect::RegisterOps() {
  Ops::Method<LevelSelect>("LevelSelect.OpenLevel", &LevelSelect::OpenLevel);
  Ops::Method<LevelSelect>("LevelSelect.OpenDriftLevel", &LevelSelect::OpenDriftLevel);
  Ops::Method<LevelSelect>("LevelSelect.OpenSlalomLevel", &LevelSelect::OpenSlalomLevel);
  Ops::Method<LevelSelect>("LevelSelect.OpenStuntLevel", &LevelSelect::OpenStuntLevel);
}

}  // namespace orv
