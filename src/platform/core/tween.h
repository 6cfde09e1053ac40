#pragma once
// Tweens: move, fade, colour, scale, rotate and value animations with delays,
// easing curves, loops (restart, ping-pong), unscaled time and completion
// callbacks.
//
//   Tween::MoveY(rect, 0, 0.3f).SetEase(Ease::OutQuart).SetDelay(0.15f)
//       .SetOnComplete([] { ... });
//
// The returned reference is for configuring the tween right away; it stays
// valid until the tween ends or is cancelled. The start value is read when the
// delay has passed. Tweens keep running on inactive objects and stop by
// themselves when their target is destroyed (no completion call then).
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace orv {

class GameObject;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for t in 0..1: 0 at 0 and 1 at 1 (back and elastic curves
// overshoot in between).
float EaseValue(Ease e, float t);

enum class LoopType { None, Restart, PingPong };

enum class TweenKind { MoveLocal, MoveWorld, Scale, RotateAround, Value, Call, Property };

class Tween {
 public:
  Tween& SetEase(Ease e) {
    ease_ = e;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  Tween& SetOnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  Tween& SetOnUpdate(std::function<void(float)> fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }
  Tween& SetIgnoreTimeScale(bool ignore = true) {
    unscaled_ = ignore;
    return *this;
  }
  // loops < 0: endlessly. A ping-pong leg there and a leg back count as two.
  Tween& SetLoopRestart(int loops = -1) {
    loop_ = LoopType::Restart;
    loops_ = loops;
    return *this;
  }
  Tween& SetLoopPingPong(int loops = -1) {
    loop_ = LoopType::PingPong;
    loops_ = loops;
    return *this;
  }

  std::uint64_t id() const { return id_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  Ease ease() const { return ease_; }
  bool ignoresTimeScale() const { return unscaled_; }
  LoopType loopType() const { return loop_; }
  GameObject* target() const;
  TweenKind kind() const { return kind_; }

  // ---- factories -------------------------------------------------------------
  static Tween& MoveLocal(GameObject* go, Vector3 to, float duration);
  static Tween& Move(GameObject* go, Vector3 worldTo, float duration);
  static Tween& Scale(GameObject* go, Vector3 to, float duration);
  // Turns by `degrees` about a local axis, relative to the start.
  static Tween& RotateAround(GameObject* go, Vector3 axis, float degrees, float duration);
  static Tween& Value(GameObject* owner, float from, float to, float duration,
                      std::function<void(float)> onUpdate);
  static Tween& DelayedCall(GameObject* owner, float delay, std::function<void()> fn);
  // A property of a module above the core (UI positions, opacity, colours):
  // `read` gives the start value once the delay has passed, `write` gets the
  // eased blend of start and `to`, component by component.
  static Tween& Property(GameObject* target, Vector4 to, float duration,
                         std::function<Vector4()> read, std::function<void(const Vector4&)> write);

  // Cancels every tween of the object; completion callbacks do not run.
  static void Cancel(GameObject* target);
  static void CancelAll();
  static bool IsTweening(GameObject* target);
  static int runningCount();

 private:
  friend class TweenSystem;
  static Tween& Make(TweenKind kind, GameObject* target, float duration);
  void Begin();
  void Apply(float e);

  std::uint64_t id_ = 0;
  TweenKind kind_ = TweenKind::Value;
  Ref<GameObject> target_;
  bool hasTarget_ = false;
  float duration_ = 0, delay_ = 0, elapsed_ = 0;
  bool begun_ = false, forward_ = true, dead_ = false, unscaled_ = false;
  Ease ease_ = Ease::Linear;
  LoopType loop_ = LoopType::None;
  int loops_ = 0;
  Vector4 from_{}, to_{};
  Quaternion fromRot_{};
  Vector3 axisVec_{};
  std::function<void()> onComplete_;
  std::function<void(float)> onUpdate_;
  std::function<Vector4()> read_;
  std::function<void(const Vector4&)> write_;
};

class TweenSystem {
 public:
  static void Update(float scaledDt, float unscaledDt);
};

}  // namespace orv
