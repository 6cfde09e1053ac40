#pragma once
// The menu's level list: a level button opens the parking scene at its level
// behind the loading bar ("LevelSelect.OpenLevel" with the level number).
// Unlike the menu's mode buttons it neither saves nor fades the music.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace orv {

class LevelSelect : public Component {
 public:
  static constexpr int kParkingScene = 1;
  static inline Ref<LevelSelect> instance;

  void OpenLevel(int i);
  void Awake() override;

  static void RegisterOps();

 private:
  Routine Load();
};

}  // namespace orv
