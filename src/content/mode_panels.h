#pragma once
// The on-screen parts of a mode scene: the driving overlay with the pause
// button and the level number, the dimming background, and the pause,
// settings, completed, failed and continue-offer panels, every button bound
// to the live mode manager's operations.
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orv {

class WaitDestroy;

struct ModePanels {
  GameObject* canvas = nullptr;
  GameObject* controls = nullptr;
  GameObject* pauseButton = nullptr;
  Text* levelText = nullptr;
  RectTransform* background = nullptr;
  GameObject* pause = nullptr;
  GameObject* settings = nullptr;
  GameObject* completed = nullptr;
  GameObject* gameOver = nullptr;
  GameObject* watchVideo = nullptr;
  WaitDestroy* countdown = nullptr;
  Image* countdownBar = nullptr;  // the continue offer's bar
  Text* failReason = nullptr;     // the failure panel's reason line
  Button* doubleButton = nullptr;
  GameObject* doubleShine = nullptr;
  Text* earningText = nullptr;  // the three result lines of the completed panel
  Text* bonusText = nullptr;
  Text* totalText = nullptr;
  Text* extraText = nullptr;  // the fourth line, when the labels ask for one
};

struct ModePanelLabels {
  std::string earningKey = "result.parking", earning = "Parking";
  std::string bonusKey = "result.bonus", bonus = "Bonus";
  std::string totalKey = "result.total", total = "Total";
  // A fourth line between the bonus and the total; empty key: none.
  std::string extraKey, extra;
  std::string failKey = "result.crashed", fail = "You hit an obstacle!";
  // The operation of the continue offer's watch button; empty: no offer panel.
  std::string continueOp;
  // Whether the offer's countdown is a WaitDestroy (a mode with a countdown
  // of its own adds that to the panel itself).
  bool waitDestroyCountdown = true;
};

class ModePanelsBuilder {
 public:
  // Builds the canvas "Canvas" of a mode scene; every panel starts hidden.
  static ModePanels Build(const ModePanelLabels& labels);
};

}  // namespace orv
