#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace orv {

namespace {
int g_w = 1280, g_h = 720;
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> c;
  return c;
}
}  // namespace

int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::SetSize(int w, int h) {
  g_w = std::max(1, w);
  g_h = std::max(1, h);
}
float Screen::dpi() { return 96; }

void Canvas::Awake() {
  UiSystem::Ensure();
  Canvases().push_back(this);
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnDestroy() { std::erase(Canvases(), this); }

float Canvas::scaleFactor() const {
  float lw = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

const std::vector<Canvas*>& Canvas::all() { return Canvases(); }

}  // namespace orv
