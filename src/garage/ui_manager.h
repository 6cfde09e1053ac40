#pragma once
// The registry of the menu scene's on-screen objects. A per-scene singleton:
// the registry of a new menu visit replaces the previous one.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace orv {

class UIManager : public Component {
 public:
  static inline Ref<UIManager> instance;

  // Main screen.
  Ref<RectTransform> topMain, downMenu, mainGift, mainEngineSound;
  Ref<Text> processParking, processSlalom, processDrift, processStunt;

  // Backgrounds.
  Ref<RectTransform> blueBackground, blackBackground;

  // Big panels.
  Ref<RectTransform> gameMode, settings, gift, skillLevel, googlePlay, multiMenu;

  // Customisation.
  Ref<RectTransform> customize, spoiler, carColor, rim, sticker, plate, windowText, hood, exhaust,
      baggage, suspension, camber, windowColor, grill;
  Ref<RectTransform> openDoor, openBaggage;
  Ref<RectTransform> buyPart;
  Ref<Text> buyPartPrice;
  Ref<Slider> suspensionFSlider, suspensionBSlider, camberSlider;
  Ref<InputField> plateInput, windowInput;
  Ref<GameObject> decalCanvas;

  // Engine-sound screen.
  Ref<RectTransform> topES, downES;

  // Pop-ups.
  Ref<RectTransform> buyPopUp, notEnoughPopUp, buyMapPopUp, multiLock;

  // Skill panel.
  Ref<Text> skillProcess, skillLevelName;
  Ref<Image> skillFillImg;

  // Loading.
  Ref<GameObject> loading;
  Ref<Image> loadingImg;

  void Awake() override;
};

}  // namespace orv
