#pragma once
// Builders for the common UI pieces scenes are made of, so screens read as
// layout, not plumbing. Everything is placed with anchors in canvas units.
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orv {

struct UIPalette {
  static constexpr Color kPanel{0.11f, 0.14f, 0.20f, 0.94f};
  static constexpr Color kPanelLight{0.18f, 0.22f, 0.30f, 1.0f};
  static constexpr Color kAccent{0.98f, 0.62f, 0.16f, 1.0f};
  static constexpr Color kAccentDark{0.85f, 0.45f, 0.10f, 1.0f};
  static constexpr Color kBlue{0.13f, 0.42f, 0.78f, 1.0f};
  static constexpr Color kGreen{0.22f, 0.72f, 0.36f, 1.0f};
  static constexpr Color kRed{0.86f, 0.24f, 0.22f, 1.0f};
  static constexpr Color kText{0.96f, 0.97f, 1.0f, 1.0f};
  static constexpr Color kTextDim{0.70f, 0.75f, 0.84f, 1.0f};
};

class UIFactory {
 public:
  static Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
  // An empty rectangle (a container).
  static RectTransform* CreateRect(GameObject* parent, const std::string& name, Vector2 anchor,
                                   Vector2 position, Vector2 size);
  // A rectangle stretched over its parent.
  static RectTransform* CreateFill(GameObject* parent, const std::string& name);
  static Image* CreateImage(GameObject* parent, const std::string& name, Vector2 anchor,
                            Vector2 position, Vector2 size, Color color, float cornerRadius = 0);
  static Text* CreateText(GameObject* parent, const std::string& name, const std::string& text,
                          Vector2 anchor, Vector2 position, Vector2 size, int fontSize = 28,
                          TextAnchor align = TextAnchor::MiddleCenter,
                          Color color = UIPalette::kText);
  // A rounded button with a centred label child named "Text".
  static Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label,
                              Vector2 anchor, Vector2 position, Vector2 size,
                              Color color = UIPalette::kAccent, int fontSize = 28);
};

}  // namespace orv
