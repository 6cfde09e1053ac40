#include "platform/core/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <list>

#include "platform/core/debug.h"
#include "platform/core/engine_internal.h"

namespace orv {

namespace {
struct SchedulerState {
  std::list<RoutineRecord> records;
  std::uint64_t nextId = 1;
};
SchedulerState& SS() {
  static SchedulerState s;
  return s;
}

void Park(Routine::Handle h, WaitKind kind, double until = 0, std::function<bool()> pred = {}) {
  RoutineRecord* r = h.promise().record;
  if (!r) return;
  r->kind = kind;
  r->until = until;
  r->frame = State().frameCount;
  r->pred = std::move(pred);
}

// Resumes the innermost frame; returns when the routine waits again or ends.
void Resume(RoutineRecord& r) {
  r.running = true;
  r.leaf.resume();
  r.running = false;
  if (r.root.done()) r.done = true;
}

void Reap() {
  auto& recs = SS().records;
  for (auto it = recs.begin(); it != recs.end();) {
    if ((it->done || it->stopped) && !it->running) {
      if (it->root) it->root.destroy();
      it = recs.erase(it);
    } else {
      ++it;
    }
  }
}

bool Ready(const RoutineRecord& r) {
  const auto& st = State();
  switch (r.kind) {
    case WaitKind::NextFrame:
      return st.frameCount > r.frame;
    case WaitKind::ScaledSeconds:
      return st.time >= r.until - 1e-9;
    case WaitKind::RealtimeSeconds:
      return st.unscaledTime >= r.until - 1e-9;
    case WaitKind::Until:
      return r.pred && r.pred();
    case WaitKind::EndOfFrame:
      return false;
    case WaitKind::FixedUpdate:
      return false;
  }
  return false;
}

template <class Pred>
void ResumeWhere(Pred ready) {
  // Routines started during this pass are appended after the snapshot size and
  // wait for the next pass, as they already ran up to their first wait.
  auto& recs = SS().records;
  size_t n = recs.size();
  auto it = recs.begin();
  for (size_t i = 0; i < n && it != recs.end(); ++i, ++it) {
    RoutineRecord& r = *it;
    if (r.done || r.stopped || r.running) continue;
    if (!r.owner) {
      r.stopped = true;
      continue;
    }
    if (ready(r)) Resume(r);
  }
  Reap();
}
}  // namespace

// ---- Routine ---------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; a throwing routine is a programming error.
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("routine threw: ") + e.what());
  } catch (...) {
    Debug::LogError("routine threw an unknown exception");
  }
  std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineRecord* r = parent.promise().record;
  handle_.promise().record = r;
  handle_.promise().continuation = parent;
  if (r) r->leaf = handle_;
  return handle_;  // start the nested routine now
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.record) p.record->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  Park(h, WaitKind::ScaledSeconds, State().time + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  Park(h, WaitKind::RealtimeSeconds, State().unscaledTime + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept { Park(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept { Park(h, WaitKind::EndOfFrame); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept {
  Park(h, WaitKind::FixedUpdate);
}
void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
  Park(h, WaitKind::Until, 0, pred);
}

// ---- scheduler -----------------------------------------------------------------

Coroutine RoutineScheduler::Start(Component* owner, Routine r) {
  if (!r.valid()) return {};
  auto& ss = SS();
  ss.records.emplace_back();
  RoutineRecord& rec = ss.records.back();
  rec.id = ss.nextId++;
  rec.owner.Reset(owner);
  rec.ownerRaw = owner;
  rec.root = r.release();
  rec.leaf = rec.root;
  rec.root.promise().record = &rec;
  rec.frame = State().frameCount;
  std::uint64_t id = rec.id;
  Resume(rec);
  if (rec.done) {
    rec.root.destroy();
    rec.root = {};
    ss.records.remove_if([id](const RoutineRecord& x) { return x.id == id; });
    return {};
  }
  return Coroutine(id);
}

void RoutineScheduler::Stop(std::uint64_t id) {
  for (auto& r : SS().records)
    if (r.id == id) r.stopped = true;
  bool anyRunning = std::any_of(SS().records.begin(), SS().records.end(),
                                [](const RoutineRecord& r) { return r.running; });
  if (!anyRunning) Reap();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  bool any = false;
  for (auto& r : SS().records)
    if (r.ownerRaw == owner && !r.stopped) {
      r.stopped = true;
      any = true;
    }
  if (!any) return;
  bool anyRunning = std::any_of(SS().records.begin(), SS().records.end(),
                                [](const RoutineRecord& r) { return r.running; });
  // A routine that stops its own owner is still on the stack: it is reaped
  // after it next waits.
  if (!anyRunning) Reap();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) {
  for (auto& r : SS().records)
    if (r.id == id) return !r.stopped && !r.done;
  return false;
}

void RoutineScheduler::Tick() { ResumeWhere(Ready); }

void RoutineScheduler::TickFixed() {
  ResumeWhere([](const RoutineRecord& r) { return r.kind == WaitKind::FixedUpdate; });
}

void RoutineScheduler::TickEndOfFrame() {
  ResumeWhere([](const RoutineRecord& r) { return r.kind == WaitKind::EndOfFrame; });
}

void RoutineScheduler::Clear() {
  for (auto& r : SS().records) r.stopped = true;
  for (auto& r : SS().records) r.running = false;
  Reap();
}

size_t RoutineScheduler::count() { return SS().records.size(); }

}  // namespace orv
