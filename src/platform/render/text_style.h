#pragma once
// How a piece of text is set: size, weight, colour, where it sits in its
// rectangle and whether it wraps or shrinks to fit.
#include "platform/core/math.h"
#include "platform/ui/ui_types.h"

namespace orv {


struct TextStyle {
  int fontSize = 24;  // canvas units (or pixels) per em
  bool bold = false;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at spaces to stay inside the rectangle's width
  // Pick the largest size in minSize..maxSize that fits the rectangle.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  float lineSpacing = 1.0f;
};

}  // namespace orv
