#include "platform/ui/ui_tweens.h"

#include <functional>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace orv {

namespace {
// Graphics whose alpha a fade changes, per the rule in UiTween::Alpha.
void ForFadeTargets(GameObject* go, const std::function<void(Graphic&)>& g,
                    const std::function<void(CanvasGroup&)>& cg) {
  if (auto* own = go->GetComponent<Graphic>()) {
    g(*own);
    return;
  }
  if (auto* group = go->GetComponent<CanvasGroup>()) {
    cg(*group);
    return;
  }
  for (Graphic* child : go->GetComponentsInChildren<Graphic>(true)) g(*child);
}

float CurrentAlpha(GameObject* go) {
  float a = 1;
  bool found = false;
  ForFadeTargets(
      go,
      [&](Graphic& gr) {
        if (!found) {
          a = gr.color.a;
          found = true;
        }
      },
      [&](CanvasGroup& c) {
        a = c.alpha;
        found = true;
      });
  return a;
}

// axis: 0 x, 1 y, 2 both. The rect lives as long as its object, and the tween
// stops when the object goes.
Tween& MoveAnchored(RectTransform* rect, int axis, Vector2 to, float duration) {
  return Tween::Property(
      rect ? rect->gameObject() : nullptr, {to.x, to.y, 0, 0}, duration,
      [rect] {
        Vector2 p = rect->anchoredPosition;
        return Vector4{p.x, p.y, 0, 0};
      },
      [rect, axis](const Vector4& v) {
        if (axis != 1) rect->anchoredPosition.x = v.x;
        if (axis != 0) rect->anchoredPosition.y = v.y;
      });
}
}  // namespace

Tween& UiTween::MoveX(RectTransform* rect, float to, float duration) {
  return MoveAnchored(rect, 0, {to, 0}, duration);
}

Tween& UiTween::MoveY(RectTransform* rect, float to, float duration) {
  return MoveAnchored(rect, 1, {0, to}, duration);
}

Tween& UiTween::Move(RectTransform* rect, Vector2 to, float duration) {
  return MoveAnchored(rect, 2, to, duration);
}

Tween& UiTween::Alpha(GameObject* go, float to, float duration) {
  return Tween::Property(
      go, {to, 0, 0, 0}, duration,
      [go] {
        return Vector4{CurrentAlpha(go), 0, 0, 0};
      },
      [go](const Vector4& v) {
        ForFadeTargets(
            go, [&](Graphic& g) { g.color.a = v.x; }, [&](CanvasGroup& c) { c.alpha = v.x; });
      });
}

Tween& UiTween::ColorTo(GameObject* go, Color to, float duration) {
  return Tween::Property(
      go, {to.r, to.g, to.b, to.a}, duration,
      [go] {
        Color c = Color::white();
        if (auto* g = go->GetComponent<Graphic>()) c = g->color;
        return Vector4{c.r, c.g, c.b, c.a};
      },
      [go](const Vector4& v) {
        if (auto* g = go->GetComponent<Graphic>()) g->color = {v.x, v.y, v.z, v.w};
      });
}

}  // namespace orv
