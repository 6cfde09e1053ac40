#pragma once
// The menu's level lists: a level button opens the parking scene at its level
// behind the loading bar ("LevelSelect.OpenLevel" with the level number), or
// the drift, slalom or stunt scene ("LevelSelect.OpenDriftLevel",
// "LevelSelect.OpenSlalomLevel", "LevelSelect.OpenStuntLevel").
// Unlike the menu's mode buttons it neither saves nor fades the music.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class Image;

class LevelSelect : public Component {
 public:
  static constexpr int kParkingScene = 1;
  static constexpr int kDriftScene = 3;
  static constexpr int kSlalomScene = 2;
  static constexpr int kStuntScene = 7;
  static inline Ref<LevelSelect> instance;

  // The loading screen and its bar, set by the scene that shows the list.
  Ref<GameObject> loading;
  Ref<Image> loadingImg;

  void OpenLevel(int i);
  void OpenDriftLevel(int i);
  void OpenSlalomLevel(int i);
  void OpenStuntLevel(int i);
  void Awake() override;

  static void RegisterOps();

 private:
  Routine Load(int scene);
};

}  // namespace orv
