#pragma once
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"

namespace orv {

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
 public:
  std::string text;  // UTF-8
  int fontSize = 28;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool bestFit = false;  // shrink to fit the rectangle
  int minFontSize = 10;
  float lineSpacing = 1;
  Text() { raycastTarget = false; }
};

}  // namespace orv
