#include "core/set_content_size.h"

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"

namespace orv {

void SetContentSize::Start() {
  int w = Screen::width(), h = Screen::height();
  int ratio = w == 0 ? 0 : h / w;
  Debug::Log("ratio: " + std::to_string(ratio));
  if (ratio < 2) return;
  Debug::Log("bigger than 2");
  if (auto* grid = GetComponent<GridLayoutGroup>()) {
    grid->cellSize = {110, 80};
    Debug::Log("cell size: (110, 80)");
  }
}

}  // namespace orv
