#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace orv {

void GridLayoutGroup::LateUpdate() { Layout(); }

void GridLayoutGroup::Layout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> items;
  for (const auto& ch : gameObject()->children())
    if (ch->activeSelf())
      if (auto* rt = ch->GetComponent<RectTransform>()) items.push_back(rt);
  int n = static_cast<int>(items.size());
  Rect r = self->rect();
  float padL = padding.x, padR = padding.y, padT = padding.z, padB = padding.w;
  auto fits = [](float space, float cell, float gap) {
    return std::max(1, static_cast<int>(std::floor((space + gap) / (cell + gap))));
  };
  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    rows = std::max(1, (n + cols - 1) / cols);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = std::max(1, (n + rows - 1) / rows);
  } else if (horizontalFlow) {
    rows = fits(r.height - padT - padB, cellSize.y, spacing.y);
    cols = std::max(1, (n + rows - 1) / rows);
  } else {
    cols = fits(r.width - padL - padR, cellSize.x, spacing.x);
    rows = std::max(1, (n + cols - 1) / cols);
  }
  if (fitContent) {
    float w = padL + padR + cols * cellSize.x + (cols - 1) * spacing.x;
    float h = padT + padB + rows * cellSize.y + (rows - 1) * spacing.y;
    if (horizontalFlow || constraint == Constraint::FixedRowCount)
      self->SetSizeWithCurrentAnchors(0, w);
    else
      self->SetSizeWithCurrentAnchors(1, h);
    r = self->rect();
  }
  for (int i = 0; i < n; ++i) {
    int col = horizontalFlow || constraint == Constraint::FixedRowCount ? i / rows : i % cols;
    int row = horizontalFlow || constraint == Constraint::FixedRowCount ? i % rows : i / cols;
    RectTransform* it = items[static_cast<size_t>(i)];
    it->anchorMin = it->anchorMax = {0, 1};
    it->sizeDelta = cellSize;
    // Positions relative to the top-left anchor, measured from the parent's
    // own rectangle (which starts at r.x, r.y + r.height).
    float x = padL + col * (cellSize.x + spacing.x) + cellSize.x * it->pivot.x;
    float y = -(padT + row * (cellSize.y + spacing.y) + cellSize.y * (1 - it->pivot.y));
    it->anchoredPosition = {x, y};
  }
}

}  // namespace orv
