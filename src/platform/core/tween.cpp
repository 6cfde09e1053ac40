#include "platform/core/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"

namespace orv {

// ---- easing ---------------------------------------------------------------------

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease e, float t) {
  t = Mathf::Clamp01(t);
  const float pi = Mathf::PI;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    case Ease::InExpo:
      return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                 : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) /
                       2;
    case Ease::InElastic: {
      if (t <= 0 || t >= 1) return t;
      const float c = 2 * pi / 3;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
    }
    case Ease::OutElastic: {
      if (t <= 0 || t >= 1) return t;
      const float c = 2 * pi / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
    }
    case Ease::InOutElastic: {
      if (t <= 0 || t >= 1) return t;
      const float c = 2 * pi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// ---- the running set -------------------------------------------------------------

namespace {
struct TweenState {
  std::vector<std::unique_ptr<Tween>> running;
  std::vector<std::unique_ptr<Tween>> added;  // started during an update pass
  bool updating = false;
  std::uint64_t nextId = 1;
};
TweenState& TS() {
  static TweenState s;
  return s;
}

}  // namespace

GameObject* Tween::target() const { return target_.get(); }

Tween& Tween::Make(TweenKind kind, GameObject* target, float duration) {
  auto t = std::make_unique<Tween>();
  t->id_ = TS().nextId++;
  t->kind_ = kind;
  t->target_.Reset(target);
  t->hasTarget_ = target != nullptr;
  t->duration_ = std::max(0.0f, duration);
  Tween& ref = *t;
  (TS().updating ? TS().added : TS().running).push_back(std::move(t));
  return ref;
}

Tween& Tween::MoveLocal(GameObject* go, Vector3 to, float duration) {
  Tween& t = Make(TweenKind::MoveLocal, go, duration);
  t.to_ = {to.x, to.y, to.z, 0};
  return t;
}

Tween& Tween::Move(GameObject* go, Vector3 to, float duration) {
  Tween& t = Make(TweenKind::MoveWorld, go, duration);
  t.to_ = {to.x, to.y, to.z, 0};
  return t;
}

Tween& Tween::Scale(GameObject* go, Vector3 to, float duration) {
  Tween& t = Make(TweenKind::Scale, go, duration);
  t.to_ = {to.x, to.y, to.z, 0};
  return t;
}

Tween& Tween::RotateAround(GameObject* go, Vector3 axis, float degrees, float duration) {
  Tween& t = Make(TweenKind::RotateAround, go, duration);
  t.axisVec_ = axis;
  t.to_ = {degrees, 0, 0, 0};
  return t;
}

Tween& Tween::Value(GameObject* owner, float from, float to, float duration,
                    std::function<void(float)> onUpdate) {
  Tween& t = Make(TweenKind::Value, owner, duration);
  t.from_ = {from, 0, 0, 0};
  t.to_ = {to, 0, 0, 0};
  t.onUpdate_ = std::move(onUpdate);
  return t;
}

Tween& Tween::DelayedCall(GameObject* owner, float delay, std::function<void()> fn) {
  Tween& t = Make(TweenKind::Call, owner, 0);
  t.delay_ = delay;
  t.onComplete_ = std::move(fn);
  return t;
}

Tween& Tween::Property(GameObject* target, Vector4 to, float duration,
                       std::function<Vector4()> read, std::function<void(const Vector4&)> write) {
  Tween& t = Make(TweenKind::Property, target, duration);
  t.to_ = to;
  t.read_ = std::move(read);
  t.write_ = std::move(write);
  return t;
}

void Tween::Cancel(GameObject* target) {
  if (!target) return;
  for (auto* list : {&TS().running, &TS().added})
    for (auto& t : *list)
      if (t->target_.get() == target) t->dead_ = true;
}

void Tween::CancelAll() {
  for (auto* list : {&TS().running, &TS().added})
    for (auto& t : *list) t->dead_ = true;
}

bool Tween::IsTweening(GameObject* target) {
  for (auto* list : {&TS().running, &TS().added})
    for (auto& t : *list)
      if (!t->dead_ && t->target_.get() == target) return true;
  return false;
}

int Tween::runningCount() {
  int n = 0;
  for (auto* list : {&TS().running, &TS().added})
    for (auto& t : *list) n += t->dead_ ? 0 : 1;
  return n;
}

void Tween::Begin() {
  begun_ = true;
  GameObject* go = target_.get();
  if (!go) return;
  switch (kind_) {
    case TweenKind::MoveLocal: {
      Vector3 p = go->transform().localPosition();
      from_ = {p.x, p.y, p.z, 0};
      break;
    }
    case TweenKind::MoveWorld: {
      Vector3 p = go->transform().position();
      from_ = {p.x, p.y, p.z, 0};
      break;
    }
    case TweenKind::Property:
      if (read_) from_ = read_();
      break;
    case TweenKind::Scale: {
      Vector3 s = go->transform().localScale();
      from_ = {s.x, s.y, s.z, 0};
      break;
    }
    case TweenKind::RotateAround:
      fromRot_ = go->transform().localRotation();
      break;
    case TweenKind::Value:
    case TweenKind::Call:
      break;
  }
}

void Tween::Apply(float e) {
  auto lerp = [e](float a, float b) { return a + (b - a) * e; };
  GameObject* go = target_.get();
  switch (kind_) {
    case TweenKind::MoveLocal:
      go->transform().SetLocalPosition(
          {lerp(from_.x, to_.x), lerp(from_.y, to_.y), lerp(from_.z, to_.z)});
      break;
    case TweenKind::MoveWorld:
      go->transform().SetPosition(
          {lerp(from_.x, to_.x), lerp(from_.y, to_.y), lerp(from_.z, to_.z)});
      break;
    case TweenKind::Property:
      if (write_)
        write_({lerp(from_.x, to_.x), lerp(from_.y, to_.y), lerp(from_.z, to_.z),
                lerp(from_.w, to_.w)});
      break;
    case TweenKind::Scale:
      go->transform().SetLocalScale(
          {lerp(from_.x, to_.x), lerp(from_.y, to_.y), lerp(from_.z, to_.z)});
      break;
    case TweenKind::RotateAround:
      go->transform().SetLocalRotation(fromRot_ * Quaternion::AngleAxis(to_.x * e, axisVec_));
      break;
    case TweenKind::Value:
      if (onUpdate_) onUpdate_(lerp(from_.x, to_.x));
      return;
    case TweenKind::Call:
      return;
  }
  if (onUpdate_) onUpdate_(e);
}

void TweenSystem::Update(float scaledDt, float unscaledDt) {
  auto& ts = TS();
  ts.updating = true;
  std::vector<std::function<void()>> completions;
  for (size_t i = 0; i < ts.running.size(); ++i) {
    Tween& t = *ts.running[i];
    if (t.dead_) continue;
    if (t.hasTarget_ && !t.target_) {  // target destroyed
      t.dead_ = true;
      continue;
    }
    float dt = t.unscaled_ ? unscaledDt : scaledDt;
    if (dt <= 0 && !(t.duration_ <= 0 && t.delay_ <= 0)) continue;
    if (t.delay_ > 0) {
      t.delay_ -= dt;
      if (t.delay_ > 0) continue;
      dt = -t.delay_;
      t.delay_ = 0;
    }
    if (!t.begun_) t.Begin();
    t.elapsed_ += dt;
    bool legDone = t.duration_ <= 0 || t.elapsed_ >= t.duration_;
    float p = t.duration_ <= 0 ? 1.0f : std::min(1.0f, t.elapsed_ / t.duration_);
    float e = EaseValue(t.ease_, t.forward_ ? p : 1 - p);
    if (t.kind_ != TweenKind::Call && (t.target_ || !t.hasTarget_)) t.Apply(e);
    if (!legDone) continue;
    if (t.loop_ != LoopType::None && t.loops_ != 0 && t.duration_ > 0) {
      if (t.loops_ > 0) --t.loops_;
      if (t.loops_ != 0) {
        t.elapsed_ = std::fmod(t.elapsed_ - t.duration_, t.duration_);
        if (t.loop_ == LoopType::PingPong) t.forward_ = !t.forward_;
        continue;
      }
    }
    t.dead_ = true;
    if (t.onComplete_) completions.push_back(std::move(t.onComplete_));
  }
  ts.updating = false;
  std::erase_if(ts.running, [](const std::unique_ptr<Tween>& t) { return t->dead_; });
  for (auto& a : ts.added) ts.running.push_back(std::move(a));
  ts.added.clear();
  // Completions run after the pass so they can start or cancel tweens freely.
  for (auto& fn : completions) fn();
}

}  // namespace orv
