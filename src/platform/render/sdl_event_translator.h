#pragma once
// Internal to the window: turns SDL events into InputEvents. Kept apart from
// the window so it can be fed made-up SDL events in tests.
#include <SDL.h>

#include <map>
#include <vector>

#include "platform/render/input_event.h"

namespace orv {

class SdlEventTranslator {
 public:
  // Window size in SDL's coordinates (for the y flip) and the drawable size in
  // pixels (positions are reported in those).
  void SetWindowSize(int windowW, int windowH, int pixelW, int pixelH);
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
  // Ends every touch still down (focus lost: the releases will never come).
  void CancelTouches(std::vector<InputEvent>& out);

 private:
  Vector2 ToPixels(float x, float y) const;
  int FingerId(SDL_FingerID finger, bool create);

  int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
  bool mouseDown_ = false;
  Vector2 mousePos_;
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, Vector2> fingerPos_;
};

}  // namespace orv
