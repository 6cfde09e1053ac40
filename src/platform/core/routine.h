#pragma once
// Timed routines: C++20 coroutines started from a component.
//
//   Routine Blink() {
//     co_await WaitForSeconds(1.5f);     // scaled time: frozen while timeScale is 0
//     co_await WaitForSecondsRealtime(1); // unscaled time
//     co_await NextFrame();
//     co_await WaitUntil([this] { return ready; });
//     co_await EndOfFrame();              // after the frame has been rendered
//     co_await Other();                   // runs a nested routine to its end
//   }
//   StartCoroutine(Blink());
//
// A routine runs synchronously up to its first wait when started. It belongs
// to the component that started it and stops when that component's object is
// deactivated or destroyed, or by StopCoroutine / StopAllCoroutines. A stop
// requested from inside the routine takes effect at its next wait.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace orv {

struct RoutineRecord;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine from another routine runs it as a nested step.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind { NextFrame, ScaledSeconds, RealtimeSeconds, EndOfFrame, Until, FixedUpdate };

struct RoutineWaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

struct WaitForSeconds : RoutineWaitBase {
  explicit WaitForSeconds(double s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const noexcept;
  double seconds;
};

struct WaitForSecondsRealtime : RoutineWaitBase {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const noexcept;
  double seconds;
};

struct NextFrame : RoutineWaitBase {
  void await_suspend(Routine::Handle h) const noexcept;
};

struct EndOfFrame : RoutineWaitBase {
  void await_suspend(Routine::Handle h) const noexcept;
};

struct WaitForFixedUpdate : RoutineWaitBase {
  void await_suspend(Routine::Handle h) const noexcept;
};

struct WaitUntil : RoutineWaitBase {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle h) const noexcept;
  std::function<bool()> pred;
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> p) : WaitUntil([q = std::move(p)] { return !q(); }) {}
};

// A handle to a started routine, for StopCoroutine. Null after it ends.
class Coroutine {
 public:
  Coroutine() = default;
  bool running() const;
  std::uint64_t id() const { return id_; }

 private:
  friend class RoutineScheduler;
  explicit Coroutine(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

}  // namespace orv
