#include "platform/ui/event_system.h"

#include <algorithm>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

namespace orv {

float EventSystem::dragThreshold = 10.0f;

namespace {

struct PointerState {
  Ref<GameObject> hit;         // object hit at the press
  Ref<GameObject> downTarget;  // received OnPointerDown
  Ref<GameObject> clickTarget;
  Ref<GameObject> dragTarget;
  Ref<Canvas> canvas;
  Vector2 pressPx;
  Vector2 lastPx;
  bool dragging = false;
  bool clickEligible = true;
};

std::map<int, PointerState>& Pointers() {
  static std::map<int, PointerState> p;
  return p;
}

Ref<GameObject>& Selected() {
  static Ref<GameObject> s;
  return s;
}

std::vector<Canvas*> CanvasesInOrder() {
  std::vector<Canvas*> cs;
  for (Canvas* c : Canvas::all())
    if (c->isActiveAndEnabled()) cs.push_back(c);
  std::stable_sort(cs.begin(), cs.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return cs;
}

bool InsideClips(const GameObject* go, Vector2 canvasPt) {
  for (const GameObject* g = go->parent(); g; g = g->parent())
    if (auto* sr = g->GetComponent<ScrollRect>())
      if (sr->isActiveAndEnabled())
        if (RectTransform* v = sr->viewRect())
          if (!v->ContainsCanvasPoint(canvasPt)) return false;
  return true;
}

void RaycastTree(GameObject* go, Vector2 canvasPt, Graphic*& best) {
  if (!go->activeInHierarchy()) return;
  if (auto* g = go->GetComponent<Graphic>())
    if (g->isActiveAndEnabled() && g->raycastTarget)
      if (RectTransform* rt = g->rectTransform())
        if (rt->ContainsCanvasPoint(canvasPt) && GroupsBlockRaycasts(go) &&
            InsideClips(go, canvasPt))
          best = g;  // later in draw order = on top
  for (const auto& ch : go->children()) RaycastTree(ch.get(), canvasPt, best);
}

Graphic* RaycastWithCanvas(Vector2 px, Canvas** outCanvas) {
  Graphic* best = nullptr;
  for (Canvas* c : CanvasesInOrder()) {
    Graphic* hit = nullptr;
    RaycastTree(c->gameObject(), c->ScreenToCanvas(px), hit);
    if (hit) {
      best = hit;
      if (outCanvas) *outCanvas = c;
    }
  }
  return best;
}

template <class H>
GameObject* FindHandler(GameObject* from, H** out) {
  for (GameObject* g = from; g; g = g->parent()) {
    for (const auto& c : g->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) {
        if (out) *out = h;
        return g;
      }
    }
  }
  return nullptr;
}

template <class H>
H* HandlerOn(GameObject* go) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<H*>(c.get())) return h;
  return nullptr;
}

PointerEventData MakeEvent(int id, const PointerState& s, Vector2 px, Vector2 deltaPx) {
  PointerEventData e;
  e.pointerId = id;
  Canvas* c = s.canvas.get();
  if (!c && !Canvas::all().empty()) c = Canvas::all().front();
  float scale = c ? c->scaleFactor() : 1.0f;
  e.canvas = c;
  e.screenPosition = px;
  e.position = px / scale;
  e.delta = deltaPx / scale;
  e.pressPosition = s.pressPx / scale;
  e.pointerPress = s.downTarget.get();
  e.pointerDrag = s.dragTarget.get();
  e.dragging = s.dragging;
  return e;
}

void SetPressed(GameObject* go, bool pressed) {
  if (!go) return;
  for (GameObject* g = go; g; g = g->parent())
    if (auto* sel = g->GetComponent<Selectable>()) {
      sel->SetPressed(pressed);
      return;
    }
}

}  // namespace

Graphic* EventSystem::Raycast(Vector2 px) { return RaycastWithCanvas(px, nullptr); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
  if (pointerId == 0) return Raycast(Input::mousePosition()) != nullptr;
  return false;
}

GameObject* EventSystem::selected() { return Selected().get(); }
void EventSystem::SetSelected(GameObject* go) { Selected().Reset(go); }

void EventSystem::Reset() {
  Pointers().clear();
  Selected().Reset();
}

void EventSystem::Process() {
  auto& ptrs = Pointers();
  for (const Touch& t : Input::touches()) {
    int id = t.fingerId;
    if (t.phase == TouchPhase::Began) {
      PointerState s;
      Canvas* canvas = nullptr;
      Graphic* g = RaycastWithCanvas(t.position, &canvas);
      s.canvas.Reset(canvas);
      s.pressPx = s.lastPx = t.position;
      GameObject* hit = g ? g->gameObject() : nullptr;
      s.hit.Reset(hit);
      // A press anywhere but on the field being edited ends that edit.
      if (GameObject* sel = Selected().get())
        if (!hit || (hit != sel && !hit->IsChildOf(sel)))
          if (auto* f = sel->GetComponent<InputField>()) f->EndEdit();
      if (hit) {
        PointerDownHandler* down = nullptr;
        s.downTarget.Reset(FindHandler<PointerDownHandler>(hit, &down));
        s.clickTarget.Reset(FindHandler<PointerClickHandler>(hit, nullptr));
        s.dragTarget.Reset(FindHandler<DragHandler>(hit, nullptr));
        SetPressed(s.clickTarget ? s.clickTarget.get() : s.downTarget.get(), true);
        ptrs[id] = s;
        if (down) {
          PointerEventData e = MakeEvent(id, ptrs[id], t.position, {});
          down->OnPointerDown(e);
        }
      } else {
        ptrs[id] = s;
      }
      continue;
    }
    auto it = ptrs.find(id);
    if (it == ptrs.end()) continue;
    PointerState& s = it->second;
    Vector2 delta = t.position - s.lastPx;
    s.lastPx = t.position;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      if (!s.dragging && s.dragTarget && (t.position - s.pressPx).magnitude() >= dragThreshold) {
        s.dragging = true;
        s.clickEligible = false;
        SetPressed(s.clickTarget.get(), false);
        if (auto* h = HandlerOn<DragHandler>(s.dragTarget.get())) {
          PointerEventData e = MakeEvent(id, s, t.position, delta);
          h->OnBeginDrag(e);
        }
      }
      if (s.dragging && (delta.x != 0 || delta.y != 0))
        if (auto* h = HandlerOn<DragHandler>(s.dragTarget.get())) {
          PointerEventData e = MakeEvent(id, s, t.position, delta);
          h->OnDrag(e);
        }
      continue;
    }
    // Ended or canceled.
    PointerState done = s;
    ptrs.erase(it);
    PointerEventData e = MakeEvent(id, done, t.position, delta);
    SetPressed(done.clickTarget ? done.clickTarget.get() : done.downTarget.get(), false);
    if (auto* up = HandlerOn<PointerUpHandler>(done.downTarget.get())) up->OnPointerUp(e);
    if (done.dragging)
      if (auto* h = HandlerOn<DragHandler>(done.dragTarget.get())) h->OnEndDrag(e);
    if (t.phase == TouchPhase::Ended && done.clickEligible && done.clickTarget) {
      Graphic* g = Raycast(t.position);
      GameObject* over = g ? g->gameObject() : nullptr;
      GameObject* target = done.clickTarget.get();
      if (over && (over == target || over->IsChildOf(target)))
        if (auto* c = HandlerOn<PointerClickHandler>(target)) c->OnPointerClick(e);
    }
  }
}

}  // namespace orv
