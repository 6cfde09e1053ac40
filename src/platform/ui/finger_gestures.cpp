#include "platform/ui/finger_gestures.h"

#include <cmath>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/ui/event_system.h"

namespace orv {

namespace {

// Remembers, for each finger down, whether it began over a control.
class FingerWatch : public FrameSystem {
 public:
  std::map<int, bool> overGui;

  void AfterInput() override {
    std::map<int, bool> next;
    for (const Touch& t : Input::touches()) {
      auto it = overGui.find(t.fingerId);
      if (t.phase == TouchPhase::Began || it == overGui.end())
        next[t.fingerId] = EventSystem::IsScreenPointOverUI(t.position);
      else
        next[t.fingerId] = it->second;
    }
    overGui = std::move(next);
  }
  void OnEngineReset() override { overGui.clear(); }
};

FingerWatch& Watch() {
  // Never destroyed: the engine may still hold it while statics go away.
  static FingerWatch* w = [] {
    auto* s = new FingerWatch();
    Engine::AddSystem(s);
    return s;
  }();
  return *w;
}

constexpr float kRightDragDegreesPerPixel = 0.5f;
constexpr float kWheelStep = 0.1f;

}  // namespace

void FingerGestures::Ensure() { Watch(); }

std::vector<Finger> FingerGestures::GetFingers(bool includeStartedOverGui) {
  FingerWatch& w = Watch();
  std::vector<Finger> out;
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    Finger f;
    f.id = t.fingerId;
    f.position = t.position;
    f.lastPosition = t.position - t.deltaPosition;
    auto it = w.overGui.find(t.fingerId);
    f.startedOverGui =
        it != w.overGui.end() ? it->second : EventSystem::IsScreenPointOverUI(t.position);
    if (includeStartedOverGui || !f.startedOverGui) out.push_back(f);
  }
  return out;
}

Vector2 FingerGestures::ScreenDelta(const std::vector<Finger>& fingers) {
  if (fingers.empty()) return {};
  Vector2 sum{};
  for (const Finger& f : fingers) sum = sum + (f.position - f.lastPosition);
  return sum / static_cast<float>(fingers.size());
}

float FingerGestures::TwistDegrees(const std::vector<Finger>& fingers) {
  if (fingers.size() >= 2) {
    Vector2 now = fingers[1].position - fingers[0].position;
    Vector2 before = fingers[1].lastPosition - fingers[0].lastPosition;
    if (now.sqrMagnitude() < 1e-6f || before.sqrMagnitude() < 1e-6f) return 0;
    float a = std::atan2(now.y, now.x) - std::atan2(before.y, before.x);
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a * 57.2957795f;
  }
  if (Input::GetMouseButton(1)) return Input::GetAxis("Mouse X") * 10 * kRightDragDegreesPerPixel;
  return 0;
}

float FingerGestures::PinchScale(const std::vector<Finger>& fingers) {
  if (fingers.size() >= 2) {
    float now = (fingers[1].position - fingers[0].position).magnitude();
    float before = (fingers[1].lastPosition - fingers[0].lastPosition).magnitude();
    if (before < 1e-3f || now < 1e-3f) return 1;
    return now / before;
  }
  const float wheel = Input::mouseScrollDelta();
  if (wheel != 0) return std::pow(1 + kWheelStep, wheel);
  return 1;
}

}  // namespace orv
