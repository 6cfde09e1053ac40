#pragma once
// The fixed panel transitions every screen uses, the money and label
// effects, and the first-car label functions.
//
// A transition never waits: it starts its tweens and returns; objects are
// switched off in the completion of the tween that moves them away.
#include <string>

#include "core/enums.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orv {

class Utils {
 public:
  // ---- panel transitions ----------------------------------------------------------
  static void ShowMenu(RectTransform* on, RectTransform* off, float outPos);
  static void AlphaMenu(RectTransform* back, RectTransform* menuRect, float amount = 1.0f);
  static void AlphaMenuOff(RectTransform* rect, RectTransform* menuRect);
  static void AlphaRect(RectTransform* rect);
  // Runs on unscaled time, so it also works while the game is paused.
  static void AlphaRect(RectTransform* rect, float to);
  static void AlphaRectOff(RectTransform* rect);
  static void ScaleUp(GameObject* object);
  static void MoveX(RectTransform* rect, float xPos);
  static void MoveXOut(RectTransform* rect, float xPos);
  static void MoveY(RectTransform* rect, float to);
  static void MoveYLate(RectTransform* rect, float to, float delay);
  static void MoveYOut(RectTransform* rect, float to);

  // ---- label effects -----------------------------------------------------------------
  static void MoneyTextAnimUp(Text* text);
  static void MoneyTextAnimDown(Text* text);
  static void MoneyUpAnim(RectTransform* rect);
  static void SimpleTextUp(Text* text);

  // ---- first-car labels (not localised) ---------------------------------------------
  static std::string GetCarModel(Enums::CarModel m);
  static std::string GetHorsePower(Enums::HorsePower hp);
  static std::string GetEngineCapacity(Enums::EngineCapacity cc);

  // Colours of the money effects.
  static constexpr Color kMoneyUpColor{0.19607843f, 1, 0, 1};
  static constexpr Color kMoneyPopColor{0.21960784f, 1, 0, 1};
};

}  // namespace orv
