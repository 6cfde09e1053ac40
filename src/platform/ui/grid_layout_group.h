#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace orv {

// Lays the active children out in a grid, row by row from the top-left, and
// (optionally) sizes its own rectangle to fit them, as scroll contents need.
class GridLayoutGroup : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Vector4 padding{0, 0, 0, 0};  // left, right, top, bottom
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 1;
  bool fitContent = false;
  bool horizontalFlow = false;  // fill columns first (for horizontal scroll lists)

  void LateUpdate() override;
  void Layout();
};

}  // namespace orv
