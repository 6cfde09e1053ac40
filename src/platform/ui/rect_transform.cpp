#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace orv {

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject()->parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
  if (RectTransform* p = parentRect()) return p->rect();
  return {};
}

namespace {
struct Placement {
  Vector2 pivotPos;
  Vector2 size;
};
}  // namespace

static Placement Place(const RectTransform& rt, const Rect& pr) {
  Vector2 psize{pr.width, pr.height};
  Vector2 aMin = pr.min() + Vector2::Scale(psize, rt.anchorMin);
  Vector2 aMax = pr.min() + Vector2::Scale(psize, rt.anchorMax);
  Vector2 size = (aMax - aMin) + rt.sizeDelta;
  Vector2 ref = aMin + Vector2::Scale(aMax - aMin, rt.pivot);
  return {ref + rt.anchoredPosition, size};
}

Rect RectTransform::rect() const {
  if (auto* c = gameObject()->GetComponent<Canvas>()) {
    Vector2 s = c->size();
    return {0, 0, s.x, s.y};
  }
  Placement p = Place(*this, ParentLocalRect());
  return {-pivot.x * p.size.x, -pivot.y * p.size.y, p.size.x, p.size.y};
}

Matrix4x4 RectTransform::canvasMatrix() const {
  if (gameObject()->GetComponent<Canvas>()) return Matrix4x4::identity();
  RectTransform* p = parentRect();
  Matrix4x4 parentM = p ? p->canvasMatrix() : Matrix4x4::identity();
  Placement pl = Place(*this, p ? p->rect() : Rect{});
  const Transform& t = transform();
  return parentM *
         Matrix4x4::TRS({pl.pivotPos.x, pl.pivotPos.y, 0}, t.localRotation(), t.localScale());
}

void RectTransform::GetCanvasCorners(Vector2 out[4]) const {
  Rect r = rect();
  Matrix4x4 m = canvasMatrix();
  Vector2 c[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4({c[i].x, c[i].y, 0}).xy();
}

bool RectTransform::ContainsCanvasPoint(Vector2 p) const {
  Matrix4x4 inv = canvasMatrix().inverse();
  Vector2 local = inv.MultiplyPoint3x4({p.x, p.y, 0}).xy();
  return rect().Contains(local);
}

Vector2 RectTransform::canvasCenter() const {
  Rect r = rect();
  return canvasMatrix().MultiplyPoint3x4({r.center().x, r.center().y, 0}).xy();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Rect pr = ParentLocalRect();
  float parentSize = axis == 0 ? pr.width : pr.height;
  float anchorSpan = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
  float d = size - parentSize * anchorSpan;
  if (axis == 0)
    sizeDelta.x = d;
  else
    sizeDelta.y = d;
}

}  // namespace orv
